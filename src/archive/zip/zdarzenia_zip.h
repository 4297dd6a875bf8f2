#pragma once
// What an extraction asks of whoever runs it. The format code knows no
// window: between blocks the caller's window handles the messages that piled
// up, and now and then the caller says whether the user asked to stop. The
// restore and the command-line tool fill this from their front end; without
// one (tests, the fuzzer) nothing is served and nothing stops the work.
namespace ramvel {

class IZdarzeniaZip {
public:
    virtual ~IZdarzeniaZip() = default;
    // The entries' extraction begins and ends; between the two the stop key
    // is watched.
    virtual void Rozpocznij() {}
    virtual void Zakoncz() {}
    // Before decoding and after each block read: the pending window messages.
    virtual void PrzetworzZdarzenia() = 0;
    // Each time the share of the entry read moves by a whole percent: true
    // stops the extraction (KodZip::Rezygnacja).
    virtual bool PrzerwanieWcisniete() = 0;
};

}  // namespace ramvel
