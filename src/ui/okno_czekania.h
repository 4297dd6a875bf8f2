#pragma once
// The one "please wait" window of the program: shown while it waits for
// something the user cannot hurry (a server coming up, a stopped restore
// winding down), so that the screen is never empty meanwhile. It offers no
// stop of its own and goes with its owner on every way out.
#include <memory>
#include <string>

#include "ui/postep.h"

namespace ramvel {

class TOknoCzekania {
public:
    // Shown at once with `tekst`, the animation running.
    explicit TOknoCzekania(const std::string& tekst);
    ~TOknoCzekania();
    TOknoCzekania(const TOknoCzekania&) = delete;
    TOknoCzekania& operator=(const TOknoCzekania&) = delete;

    void UstawTekst(const std::string& tekst);

private:
    std::unique_ptr<IPostep> FOkno;
};

}  // namespace ramvel
