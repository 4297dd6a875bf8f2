#!/usr/bin/env bash
# The local Firebird server for Ramvel's tests and demo, as Debian installs it.
#
#   bash scripts/firebird.sh               configure, start when it does not answer,
#                                          make sure user SYSKVR exists (idempotent)
#   bash scripts/firebird.sh stop          stop the server
#   bash scripts/firebird.sh restart       stop, then as without arguments
#   bash scripts/firebird.sh haslo KATALOG write KATALOG/haslo_bazy (mode 0600),
#                                          the password file Ramvel reads beside baza.set
#
# Nothing starts the server on these machines (no systemd, and the package's own
# start is refused), so the script runs the server program itself, as user
# firebird, bound to loopback on the default port 3050. The packages come from
# scripts/zaleznosci.sh.
#
# The version is the newest whose server is installed (RAMVEL_FIREBIRD=3.0
# chooses one): Debian 12 has the 3.0 program itself in /usr/sbin; Debian 13
# has each version's programs in /usr/lib/firebird/<version>/bin, behind
# launcher scripts in /usr/sbin and /usr/bin that pick a version themselves,
# and gives a second version's server the next free port (service-port.conf).
# The configuration and the passwords are in /etc/firebird/<version>/.
set -euo pipefail

# "3.0" before "4.0", "4.0" before "10.0".
nowsza() {
  local a=$1 b=$2
  (( ${a%%.*} > ${b%%.*} || (${a%%.*} == ${b%%.*} && ${a#*.} > ${b#*.}) ))
}

# The server program of a version itself (never a launcher script), or nothing.
program_wersji() {
  local wersja=$1 program
  if [[ -e /usr/lib/firebird/$wersja ]]; then
    program=/usr/lib/firebird/$wersja/bin/firebird
  else
    program=/usr/sbin/firebird
  fi
  [[ -x "$program" && "$(head -c 2 "$program")" != '#!' ]] || return 1
  echo "$program"
}

wybierz_wersje() {
  local konf wersja wybrana=""
  if [[ -n "${RAMVEL_FIREBIRD:-}" ]]; then
    echo "$RAMVEL_FIREBIRD"
    return
  fi
  for konf in /etc/firebird/*/firebird.conf; do
    wersja=$(basename "$(dirname "$konf")")
    [[ "$wersja" =~ ^[0-9]+\.[0-9]+$ ]] || continue
    program_wersji "$wersja" >/dev/null || continue
    if [[ -z "$wybrana" ]] || nowsza "$wersja" "$wybrana"; then
      wybrana=$wersja
    fi
  done
  echo "$wybrana"
}

WERSJA=$(wybierz_wersje)
if [[ -z "$WERSJA" ]]; then
  echo "firebird: BŁĄD: brak serwera Firebird; najpierw: bash scripts/zaleznosci.sh" >&2
  exit 1
fi
# Debian 13's launchers of isql-fb, gbak and fbsvcmgr then run this version's.
export FIREBIRD_VERSION=$WERSJA
KONF_KATALOG=/etc/firebird/$WERSJA
KONF="$KONF_KATALOG/firebird.conf"
HASLO_SYSDBA="$KONF_KATALOG/SYSDBA.password"
# Root-only; reruns reuse it, so the user and the file never disagree.
HASLO_SYSKVR="$KONF_KATALOG/SYSKVR.password"
BAZA_UZYTKOWNIKOW=$(ls /var/lib/firebird/"$WERSJA"/system/security*.fdb 2>/dev/null | head -n 1 || true)
SERWER=$(program_wersji "$WERSJA" || true)
# The root the server reads its configuration, plugins and messages from.
KORZEN_SERWERA=$(ls -d /usr/lib/*/firebird/"$WERSJA" 2>/dev/null | head -n 1 || true)
KATALOG_RUN=/run/firebird$WERSJA
KATALOG_BLOKAD=/tmp/firebird
PLIK_PID="$KATALOG_RUN/firebird.pid"
DZIENNIK=/var/log/firebird/firebird$WERSJA.log
UZYTKOWNIK_BAZY=SYSKVR
ADRES=127.0.0.1
PORT=3050
CZEKAJ_NA_START_S=30
CZEKAJ_NA_SIGTERM_S=10

# Programs this script starts (the server above all, which runs on after it as
# another user) get no password from its caller's environment.
BEZ_HASEL=(env -u RAMVEL_HASLO_BAZY -u ISC_PASSWORD)

mow() { echo "firebird: $*"; }
umrzyj() { echo "firebird: BŁĄD: $*" >&2; exit 1; }

# firebird.conf with each "include FILE" line replaced by that file (Debian 13
# keeps the port in service-port.conf).
konfiguracja() {
  local linia plik
  while IFS= read -r linia || [[ -n "$linia" ]]; do
    if [[ "$linia" =~ ^[[:space:]]*include[[:space:]]+([^[:space:]#]+) ]]; then
      plik=${BASH_REMATCH[1]}
      [[ "$plik" == /* ]] || plik="$KONF_KATALOG/$plik"
      [[ -r "$plik" ]] && cat "$plik"
      echo
    else
      printf '%s\n' "$linia"
    fi
  done <"$KONF"
}

# The first uncommented value is the one the server takes.
port_serwera() {
  local port
  port=$(konfiguracja | sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9][0-9]*\).*/\1/p' | head -n 1)
  echo "${port:-3050}"
}

przyjmuje_polaczenia() {
  (exec 3<>"/dev/tcp/$ADRES/$(port_serwera)") 2>/dev/null
}

# A stopped server can stay behind as a zombie where nothing reaps orphans, so
# kill -0 would still call it alive; the state letter in /proc/PID/stat does not.
proces_zyje() {
  local pid=$1 stan
  [[ -r /proc/$pid/stat ]] || return 1
  stan=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$pid/stat" 2>/dev/null) || return 1
  [[ -n "$stan" && "$stan" != Z && "$stan" != X ]]
}

sprawdz_instalacje() {
  [[ $(id -u) -eq 0 ]] || umrzyj "uruchom jako root"
  [[ -n "$SERWER" ]] || umrzyj "brak programu serwera Firebird $WERSJA (pakiet firebird$WERSJA-server); najpierw: bash scripts/zaleznosci.sh"
  [[ -n "$KORZEN_SERWERA" ]] || umrzyj "brak katalogu /usr/lib/*/firebird/$WERSJA"
  command -v isql-fb >/dev/null || umrzyj "brak isql-fb; najpierw: bash scripts/zaleznosci.sh"
  command -v fbsvcmgr >/dev/null || umrzyj "brak fbsvcmgr; najpierw: bash scripts/zaleznosci.sh"
  getent passwd firebird >/dev/null || umrzyj "brak użytkownika systemowego firebird (pakiet firebird$WERSJA-server)"
  [[ -f "$KONF" ]] || umrzyj "brak $KONF"
  [[ -n "$BAZA_UZYTKOWNIKOW" && -f "$BAZA_UZYTKOWNIKOW" ]] \
    || umrzyj "brak bazy użytkowników w /var/lib/firebird/$WERSJA/system"
}

ustaw_adres() {
  if grep -Eq "^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*$ADRES[[:space:]]*$" "$KONF"; then
    mow "RemoteBindAddress = $ADRES już ustawione"
    return
  fi
  if grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=' "$KONF"; then
    sed -i -E "s/^[[:space:]]*RemoteBindAddress[[:space:]]*=.*/RemoteBindAddress = $ADRES/" "$KONF"
  else
    printf '\nRemoteBindAddress = %s\n' "$ADRES" >>"$KONF"
  fi
  mow "ustawiono RemoteBindAddress = $ADRES w $KONF"
  if przyjmuje_polaczenia; then
    mow "uwaga: działający serwer przyjmie nowy adres dopiero po: bash scripts/firebird.sh restart"
  fi
}

# Both directories vanish with /run and /tmp. Files left in the lock directory
# by root (the package's set-up runs an embedded engine as root) would shut the
# server out, so a stopped server gets the whole directory back.
# Ramvel's baza.set and the tests name the local server without a port. Debian
# 13 gives the 3.0 server 3051 when 4.0's configuration already claims 3050;
# only one server runs here, on the default port.
ustaw_port() {
  local plik="$KONF"
  if grep -Eq '^[[:space:]]*include[[:space:]]+service-port\.conf' "$KONF"; then
    plik="$KONF_KATALOG/service-port.conf"
  fi
  if [[ $(port_serwera) == "$PORT" ]]; then
    mow "RemoteServicePort = $PORT już ustawione"
    return
  fi
  if grep -Eq '^[[:space:]]*RemoteServicePort[[:space:]]*=' "$plik" 2>/dev/null; then
    sed -i -E "s/^[[:space:]]*RemoteServicePort[[:space:]]*=.*/RemoteServicePort = $PORT/" "$plik"
  else
    printf '\nRemoteServicePort = %s\n' "$PORT" >>"$plik"
  fi
  [[ $(port_serwera) == "$PORT" ]] || umrzyj "nie udało się ustawić RemoteServicePort = $PORT w $plik"
  mow "ustawiono RemoteServicePort = $PORT w $plik"
}

przygotuj_katalogi() {
  install -d -o firebird -g firebird -m 0770 "$KATALOG_RUN" "$KATALOG_BLOKAD"
  if ! przyjmuje_polaczenia; then
    chown -R firebird:firebird "$KATALOG_BLOKAD"
  fi
  mow "katalogi $KATALOG_RUN i $KATALOG_BLOKAD należą do firebird"
}

haslo_sysdba() {
  [[ -r "$HASLO_SYSDBA" ]] || return 1
  sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}[[:space:]]*$/\1/p' "$HASLO_SYSDBA" | head -n 1
}

haslo_syskvr() {
  [[ -r "$HASLO_SYSKVR" ]] || return 1
  local haslo
  haslo=$(head -n 1 "$HASLO_SYSKVR")
  [[ "$haslo" =~ ^[0-9A-F]{10}$ ]] || umrzyj "$HASLO_SYSKVR nie zawiera hasła z dziesięciu cyfr szesnastkowych"
  echo "$haslo"
}

nowe_haslo() {
  od -An -tx1 -N5 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F'
}

zapisz_haslo_syskvr() {
  local haslo=$1
  (umask 077 && printf '%s\n' "$haslo" >"$HASLO_SYSKVR.nowe")
  chown root:root "$HASLO_SYSKVR.nowe"
  chmod 0600 "$HASLO_SYSKVR.nowe"
  mv -f "$HASLO_SYSKVR.nowe" "$HASLO_SYSKVR"
}

# isql-fb on the user database itself, in-process, as user firebird. Only while
# the server is stopped: the server holds that file exclusively.
isql_na_bazie_uzytkownikow() {
  "${BEZ_HASEL[@]}" runuser -u firebird -- isql-fb -q -b -user SYSDBA "$BAZA_UZYTKOWNIKOW"
}

uzytkownik_istnieje_lokalnie() {
  local wynik
  wynik=$(isql_na_bazie_uzytkownikow <<SQL
set heading off;
select count(*) from sec\$users where sec\$user_name = '$UZYTKOWNIK_BAZY';
SQL
) || umrzyj "nie można odczytać użytkowników z $BAZA_UZYTKOWNIKOW"
  [[ $(echo "$wynik" | tr -d '[:space:]') != 0 ]]
}

# The user, its password and its right to create databases. Run with the
# server stopped. With "napraw" an existing user gets the saved password again
# (after a failed login); without it an existing user with a saved password is
# left alone.
utworz_uzytkownika() {
  local haslo polecenie
  if uzytkownik_istnieje_lokalnie; then
    if haslo=$(haslo_syskvr); then
      if [[ "${1:-}" != napraw ]]; then
        mow "użytkownik $UZYTKOWNIK_BAZY już istnieje"
        return 0
      fi
      polecenie="alter user $UZYTKOWNIK_BAZY password '$haslo'"
      mow "użytkownik $UZYTKOWNIK_BAZY istnieje; przywracam hasło z $HASLO_SYSKVR"
    else
      haslo=$(nowe_haslo)
      polecenie="alter user $UZYTKOWNIK_BAZY password '$haslo'"
      mow "użytkownik $UZYTKOWNIK_BAZY istnieje bez zapisanego hasła; nadaję nowe"
    fi
  else
    haslo=$(haslo_syskvr) || haslo=$(nowe_haslo)
    polecenie="create user $UZYTKOWNIK_BAZY password '$haslo'"
    mow "tworzę użytkownika $UZYTKOWNIK_BAZY"
  fi
  isql_na_bazie_uzytkownikow <<SQL >/dev/null || umrzyj "nie udało się utworzyć użytkownika $UZYTKOWNIK_BAZY"
$polecenie;
commit;
grant create database to user $UZYTKOWNIK_BAZY;
commit;
SQL
  zapisz_haslo_syskvr "$haslo"
  mow "hasło użytkownika $UZYTKOWNIK_BAZY zapisane w $HASLO_SYSKVR (tylko root)"
}

# The service manager needs no database, so a login there shows that the user,
# the password and the server all work. The password goes in fbsvcmgr's own
# environment, which only root may read, never on its command line, which
# every user may.
logowanie_dziala() {
  local haslo
  haslo=$(haslo_syskvr) || return 1
  ISC_USER="$UZYTKOWNIK_BAZY" ISC_PASSWORD="$haslo" fbsvcmgr "$ADRES/$(port_serwera):service_mgr" \
    -info_server_version >/dev/null 2>&1
}

pid_serwera() {
  local pid
  if [[ -r "$PLIK_PID" ]]; then
    pid=$(head -n 1 "$PLIK_PID")
    if [[ "$pid" =~ ^[0-9]+$ ]] && proces_zyje "$pid"; then
      echo "$pid"
      return 0
    fi
  fi
  # A server started by something else: whoever listens on the port.
  pid=$( (ss -Hltnp "sport = :$(port_serwera)" 2>/dev/null || true) | sed -n 's/.*pid=\([0-9][0-9]*\).*/\1/p' | head -n 1)
  [[ -n "$pid" ]] && proces_zyje "$pid" && echo "$pid"
}

uruchom_serwer() {
  mow "uruchamiam $SERWER (Firebird $WERSJA) jako użytkownik firebird"
  rm -f "$PLIK_PID"
  # File names reach the server as UTF-8 and it turns them into its own
  # locale's character set: under "C" (no locale, as from cron or a bare
  # chroot) a name with a Polish letter cannot be opened at all.
  "${BEZ_HASEL[@]}" -u LANGUAGE FIREBIRD="$KORZEN_SERWERA" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    start-stop-daemon --start --quiet --chuid firebird:firebird \
    --background --make-pidfile --pidfile "$PLIK_PID" --exec "$SERWER" \
    || umrzyj "start-stop-daemon nie uruchomił $SERWER"
  local i
  for ((i = 0; i < CZEKAJ_NA_START_S * 10; i++)); do
    if przyjmuje_polaczenia; then
      mow "serwer przyjmuje połączenia na $ADRES:$(port_serwera)"
      return 0
    fi
    local pid
    pid=$(head -n 1 "$PLIK_PID" 2>/dev/null || true)
    if [[ -n "$pid" ]] && ! proces_zyje "$pid"; then
      umrzyj "serwer zakończył się zaraz po starcie; zobacz $DZIENNIK"
    fi
    sleep 0.1
  done
  umrzyj "serwer nie przyjmuje połączeń na $ADRES:$(port_serwera) po ${CZEKAJ_NA_START_S} s"
}

zatrzymaj_serwer() {
  local pid i
  if ! pid=$(pid_serwera); then
    if przyjmuje_polaczenia; then
      umrzyj "coś przyjmuje połączenia na $ADRES:$(port_serwera), ale nie znam jego procesu"
    fi
    mow "serwer nie działa"
    rm -f "$PLIK_PID"
    return 0
  fi
  mow "zatrzymuję serwer (pid $pid): SIGTERM"
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < CZEKAJ_NA_SIGTERM_S * 10; i++)); do
    proces_zyje "$pid" || break
    sleep 0.1
  done
  if proces_zyje "$pid"; then
    mow "serwer nie zakończył się po ${CZEKAJ_NA_SIGTERM_S} s: SIGKILL"
    kill -KILL "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
      proces_zyje "$pid" || break
      sleep 0.1
    done
    proces_zyje "$pid" && umrzyj "serwer (pid $pid) nie zakończył się nawet po SIGKILL"
  fi
  for ((i = 0; i < 50; i++)); do
    przyjmuje_polaczenia || break
    sleep 0.1
  done
  przyjmuje_polaczenia && umrzyj "port $ADRES:$(port_serwera) nadal przyjmuje połączenia"
  rm -f "$PLIK_PID"
  mow "serwer zatrzymany"
}

przygotuj_i_uruchom() {
  sprawdz_instalacje
  ustaw_adres
  ustaw_port
  przygotuj_katalogi
  if przyjmuje_polaczenia; then
    mow "serwer już działa na $ADRES:$(port_serwera)"
  else
    # With a saved password the login check below finds a missing user; the
    # user database is read here only on the first run, so a restart keeps
    # the server down as briefly as it can.
    if [[ ! -f "$HASLO_SYSKVR" ]]; then
      utworz_uzytkownika
    fi
    uruchom_serwer
  fi
  if ! logowanie_dziala; then
    # A server that was already running when the user was missing: the user
    # database can only be changed while it is stopped.
    mow "logowanie jako $UZYTKOWNIK_BAZY nie działa; poprawiam użytkownika przy zatrzymanym serwerze"
    zatrzymaj_serwer
    przygotuj_katalogi
    utworz_uzytkownika napraw
    uruchom_serwer
    logowanie_dziala || umrzyj "logowanie jako $UZYTKOWNIK_BAZY nadal nie działa"
  fi
  mow "logowanie jako $UZYTKOWNIK_BAZY działa; gotowe"
}

zapisz_haslo_obok() {
  local katalog=${1:-}
  [[ -n "$katalog" && -d "$katalog" ]] || umrzyj "podaj istniejący katalog: bash scripts/firebird.sh haslo KATALOG"
  local haslo
  haslo=$(haslo_syskvr) || umrzyj "brak $HASLO_SYSKVR; najpierw: bash scripts/firebird.sh"
  local plik="$katalog/haslo_bazy"
  (umask 077 && printf '%s\n' "$haslo" >"$plik")
  chmod 0600 "$plik"
  # The owner of the directory runs Ramvel there and must be able to read it.
  chown "$(stat -c %u:%g "$katalog")" "$plik"
  mow "zapisano $plik (0600)"
}

case "${1:-}" in
  "") przygotuj_i_uruchom ;;
  stop) sprawdz_instalacje; zatrzymaj_serwer ;;
  restart) sprawdz_instalacje; zatrzymaj_serwer; przygotuj_i_uruchom ;;
  haslo) zapisz_haslo_obok "${2:-}" ;;
  wersja) echo "$WERSJA" ;;
  *) umrzyj "nieznane polecenie \"$1\"; znane: (brak), stop, restart, haslo KATALOG, wersja" ;;
esac
