# Shared by the benchmarks (sourced, not run): SYSKVR's password for isql-fb
# and gbak, the company backup of about 100 MB the restore benchmarks restore,
# and the timing helpers.

# SYSKVR's password into the environment (root reads it from the file
# scripts/firebird.sh keeps); the local server must be up.
bench_haslo() {
  # Beside the configuration of the server scripts/firebird.sh runs.
  local haslo_plik
  haslo_plik=$(ls /etc/firebird/*/SYSKVR.password 2>/dev/null | sort -V | tail -n 1)
  if [[ -z "${RAMVEL_HASLO_BAZY:-}" ]]; then
    [[ -r "$haslo_plik" ]] || { echo "bench: brak hasła SYSKVR (RAMVEL_HASLO_BAZY albo $haslo_plik)" >&2; exit 1; }
    RAMVEL_HASLO_BAZY=$(head -n 1 "$haslo_plik")
  fi
  export RAMVEL_HASLO_BAZY ISC_USER=SYSKVR ISC_PASSWORD="$RAMVEL_HASLO_BAZY"
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null || { echo "bench: serwer nie działa; bash scripts/firebird.sh" >&2; exit 1; }
}

# KATALOG/BENCH.gbk: gbak's backup of a database of WIERSZY documents (550,000
# make about 100 MB), made once and kept for later runs. KATALOG must be
# reachable by the server's user.
# Rows go in batches, each committed; other users of the server may restart
# it meanwhile, so a failed attempt starts over (three attempts).
bench_kopia() {
  local robocze=$1 wierszy=$2
  local kopia="$robocze/BENCH.gbk"
  zrob_kopie() {
    rm -f "$robocze/ZRODLO.gdb"
    {
      cat <<SQL
create database 'localhost:$robocze/ZRODLO.gdb' page_size 8192 default character set WIN1250;
create table PLATFORMA (SERVERVERSION varchar(100), SERVERIMPLEMENTATION varchar(100));
create table BLOKADA (ID integer);
create table DOKUMENT (ID integer not null primary key, NUMER varchar(40), KONTRAHENT varchar(40),
  OPIS varchar(80), KWOTA numeric(15,2), DATA_WYST timestamp);
create index DOKUMENT_NUMER on DOKUMENT (NUMER);
commit;
set term ^;
SQL
      local od
      for ((od = 0; od < wierszy; od += 100000)); do
        cat <<SQL
execute block as
  declare i integer = $od;
begin
  while (i < $od + 100000 and i < $wierszy) do begin
    insert into DOKUMENT values (:i, uuid_to_char(gen_uuid()), uuid_to_char(gen_uuid()),
      uuid_to_char(gen_uuid()) || ' ' || uuid_to_char(gen_uuid()), rand() * 100000,
      dateadd(:i second to timestamp '2020-01-01 00:00:00'));
    i = i + 1;
  end
end^
commit^
SQL
      done
    } | isql-fb -q -b || return 1
    gbak -b "localhost:$robocze/ZRODLO.gdb" "$kopia.tmp" || return 1
    chmod 0644 "$kopia.tmp"
    mv "$kopia.tmp" "$kopia"
    isql-fb -q -b <<<"connect 'localhost:$robocze/ZRODLO.gdb'; drop database;" || rm -f "$robocze/ZRODLO.gdb"
  }
  if [[ ! -f "$kopia" ]]; then
    echo "bench: tworzę bazę z $wierszy wierszami i jej kopię (raz)"
    local proba i
    for proba in 1 2 3; do
      zrob_kopie && break
      echo "bench: próba $proba nieudana; czekam na serwer i zaczynam od nowa"
      for ((i = 0; i < 60; i++)); do (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break; sleep 1; done
    done
    [[ -f "$kopia" ]] || { echo "bench: nie udało się zrobić kopii" >&2; exit 1; }
  fi
  echo "bench: kopia $(($(stat -c %s "$kopia") / 1048576)) MB"
}

czas() {  # runs "$@", prints seconds; a failed run ends the benchmark
  local start koniec
  start=$(date +%s.%N)
  "$@" >/dev/null || { echo "bench: nie powiodło się: $*" >&2; return 1; }
  koniec=$(date +%s.%N)
  echo "$koniec - $start" | bc -l
}
mediana() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
