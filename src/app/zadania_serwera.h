#pragma once
// The database server goes on with a restore whose client died: a run killed
// while the server restored into Temp/Baza leaves the server writing there
// for a while yet. A new restore that emptied Temp/Baza meanwhile would have
// the server refuse the same database as "in use", or finish a file nobody
// needs. So before a restore touches Temp/Baza it waits until the server lets
// go of every file there, for a bounded time and in a window that says why.
#include <chrono>
#include <string>
#include <vector>

namespace ramvel {

// The regular files of `katalog` that another open file holds locked (the
// server keeps an exclusive flock on every database it has open). Links and
// anything but regular files are passed over, never followed.
std::vector<std::string> PlikiZajete(const std::string& katalog);

// True at once when no file of `katalog` is held; otherwise waits in a
// progress window until none is, at most `limit`. When the time is up or the
// user stops the wait: the message of what to do, and false.
bool CzekajNaZadaniaSerwera(const std::string& katalog, std::chrono::milliseconds limit);

// How long a restore waits for the server: a large company takes minutes.
inline constexpr std::chrono::minutes kCzasCzekaniaNaSerwer{10};

}  // namespace ramvel
