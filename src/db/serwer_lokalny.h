#pragma once
// The Firebird server on this computer: whether it runs, where it is
// installed, and starting it when the user asks for it.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ramvel {

// The settings file may name another installation: section "FIREBIRD", key
// "KATALOG", the server's root directory (the one holding firebird.conf).
inline constexpr const char* kSekcjaSerwera = "FIREBIRD";
inline constexpr const char* kKluczKataloguSerwera = "KATALOG";

// The port the server listens on when firebird.conf does not say.
inline constexpr uint16_t kDomyslnyPortSerwera = 3050;

// True when the local server accepts a TCP connection on 127.0.0.1 at the port
// of its firebird.conf.
bool SerwerUruchomiony();

// The installation's root directory (no trailing '/'): the one the settings
// name, or else Debian's root of the newest version whose server is
// installed (/usr/lib/<multiarch>/firebird/<version>). False, after the message "Server FireBird nie jest
// zainstalowany na tym komputerze.", when that directory holds no firebird.conf.
bool KatalogSerwera(std::string& katalog);

// Starts the server program: through systemd where it runs the system and the
// installation is Debian's own, otherwise (Ramvel running as root) the program
// in the background as user "firebird". True when the start was handed over;
// whether the server then comes up is for the caller's attach to find out.
// Failure: "Nie udało się uruchomić serwera FireBird." followed by why (what
// systemctl said, or why the program could not be run).
bool UruchomSerwer();

// Whether `uzytkownik` may start the server at all: only root may start a
// system service or a program as user firebird, so anyone else is never
// offered a start whose "Tak" cannot work.
bool MozeUruchomicSerwer(uid_t uzytkownik);
// The exact command an administrator runs to start the server of the
// installation `katalog`: the systemd unit of Debian's server of that version
// where systemd runs the system (and the settings name no installation of
// their own), else the server program in the background as user firebird,
// as UruchomSerwer does it.
std::string PolecenieUruchomieniaSerwera(const std::string& katalog, bool systemd, bool katalogZUstawien);
// The same for this computer's installation; '' when none is found.
std::string PolecenieUruchomieniaSerwera();

// The environment `srodowisko` (NAME=value, null-terminated) for a child
// process: without RAMVEL_HASLO_BAZY and ISC_PASSWORD.
std::vector<std::string> SrodowiskoBezHasel(const char* const* srodowisko);
// The same for the server program of the installation `katalog`: FIREBIRD
// names that root, and the locale is C.UTF-8 (LANG, LC_ALL), whatever ours
// said.
std::vector<std::string> SrodowiskoSerwera(const char* const* srodowisko, const std::string& katalog);

// Debian's root KatalogSerwera takes when the settings name none.
std::optional<std::string> KatalogSerweraDebiana();
// KatalogSerwera without the message.
std::optional<std::string> ZnajdzKatalogSerwera();
// The value of RemoteServicePort in the text of a firebird.conf (the first
// uncommented one, as the server takes it); kDomyslnyPortSerwera when it is
// missing or no port number.
uint16_t PortZKonfiguracji(const std::string& tresc);
// The text of a firebird.conf with each "include FILE" line replaced by that
// file's text (a relative name counts from `katalog`); a file that cannot be
// read adds nothing.
std::string KonfiguracjaZDolaczonymi(const std::string& tresc, const std::string& katalog);
// The port of the installation in `katalog`: its firebird.conf with what that
// includes (Debian 13 keeps the port in service-port.conf).
uint16_t PortSerwera(const std::string& katalog);
// The server program of an installation, never a script that would choose
// another root for it: bin/firebird under its root when that is a program
// (the layout of Firebird's own packages), else for Debian's root of a
// version that version's program in /usr/lib/firebird/<version>/bin (Debian
// 13), else /usr/sbin/firebird (Debian 12).
std::string ProgramSerwera(const std::string& katalog);
// True when something accepts a TCP connection on 127.0.0.1 at `port` within
// `limitMs` milliseconds.
bool PrzyjmujePolaczenia(uint16_t port, int limitMs = 2000);

}  // namespace ramvel
