#!/usr/bin/env bash
# The real program as a user has it: the built program folder installed into a fresh place, started
# there under a window manager, a record written in the memo window, the program quit; started again,
# the record is in the diary, the program quit once more; started a third time, a backup begun and the
# program quit half way through it by the main window's close box, which asks first: the backup stops
# and leaves no partial archive. Every run must end with status 0 and the C library must have printed
# nothing (a heap fault at the end shows there, not in a unit test). A fourth start makes a backup, a
# fifth restores it through the restore's file chooser, which comes up with it chosen; after each
# the program ends within a second of its main window's close.
#   tests/scripts/program-end-to-end.sh <built program folder>
# Runs on the current X display, which a window manager manages (scripts/with-window-manager.sh).
set -uo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <built program folder>" >&2
  exit 2
fi
: "${DISPLAY:?no X display to run on}"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
built=$(cd "$1" && pwd)

scratch=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "end-to-end: $*" >&2
  for log in "$scratch"/run*.err; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

home="$scratch/home"
folder="$home/tavimor"
mkdir -p "$home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
"$source_dir/scripts/install.sh" "$built" "$folder" >/dev/null || fail "the program folder did not install"

# What the C library and the C++ runtime print when a process's heap or stack is found broken.
broken_heap='double free|free\(\)|malloc|corrupted|munmap_chunk|stack smashing|terminate called|Segmentation fault|Aborted|AddressSanitizer'

# Starts the installed program as a user does, from its folder, with a home of its own.
start_program() {
  local run=$1
  (cd "$folder" && exec env -u LANGUAGE HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8 ./tavimor \
       >"$scratch/run$run.out" 2>"$scratch/run$run.err") &
  program_pid=$!
}

# The window of the program whose title matches, once it is mapped (at most 30 seconds).
window_named() {
  local title=$1 id=""
  for _ in $(seq 1 300); do
    id=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$title" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Brings a window to the front with the keyboard's focus, as a user's click on it does, and waits
# until the window manager has made it the active one (at most 10 seconds).
focus_window() {
  local window=$1
  for _ in $(seq 1 50); do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.2
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && { sleep 0.3; return 0; }
  done
  fail "window $window never took the focus"
}

# Gives keys to a window the way a user's keyboard does.
keys_to() {
  local window=$1
  shift
  focus_window "$window"
  xdotool key --clearmodifiers --delay 120 "$@"
}

# Waits for the program to end (at most 30 seconds) and checks how it ended.
expect_clean_end() {
  local run=$1 status
  for _ in $(seq 1 300); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "run $run: the program did not end after quitting"
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "run $run: the program ended with status $status"
  if grep -Eq "$broken_heap" "$scratch/run$run.err"; then
    fail "run $run: the C library reported a fault"
  fi
}

record_text="End to end record $$ $(date +%s)"

# The first start: the language is asked, the diary is made in the program folder.
start_program 1
language=$(window_named '^Locale$') || fail "run 1: the language dialog did not open"
# The system's language (English, as the C locale has it) is chosen as the dialog opens: Return
# takes it.
keys_to "$language" Return
welcome=$(window_named 'Thank you') || fail "run 1: the first start's welcome did not open"
keys_to "$welcome" Return
main=$(window_named '^Tavimor') || fail "run 1: the main window did not open"
# View/Edit > Memo through the menu bar's keys (Memo stands second from the end).
keys_to "$main" F10 Right Up Up Return
memo=$(window_named '^Memo$') || fail "run 1: the memo window did not open"
# The menu hands the focus back to the main window as it closes, after the memo has shown.
sleep 1
focus_window "$memo"
xdotool type --delay 30 "$record_text"
keys_to "$memo" ctrl+s
# Saved once the record stands in a month file of the diary (at most 30 seconds).
for _ in $(seq 1 300); do
  grep -rqF --include='*.txt' "$record_text" "$folder/kestrum/data" 2>/dev/null && break
  sleep 0.1
done
keys_to "$main" alt+F4
expect_clean_end 1

month_files=$(grep -rl --include='*.txt' -F "$record_text" "$folder/kestrum/data" 2>/dev/null)
[ -n "$month_files" ] || fail "run 1: the record written in the memo is in no month file of the diary"

# The second start: no language question; the record is still there; File > Quit ends the program.
start_program 2
main=$(window_named '^Tavimor') || fail "run 2: the main window did not open"
grep -rqF "$record_text" "$folder/kestrum/data" || fail "run 2: the record is gone"
keys_to "$main" F10 Up Return
expect_clean_end 2

# The third start: File > Data Backup into a backup folder, the archiver held once it has written its
# archive under the partial name (as a long backup is still at work); the main window's close box
# asks, OK quits: the archiver is ended and nothing of the archive is left.
backups="$scratch/backups"
mkdir -p "$backups"
sed -i "s|^GEN_BACKUP_DIR=.*|GEN_BACKUP_DIR=$backups|" "$folder/kestrum/kestrum.cfg"
grep -q "^GEN_BACKUP_DIR=$backups\$" "$folder/kestrum/kestrum.cfg" || fail "run 3: the backup folder could not be set"
held="$scratch/archiver.held"
cat >"$folder/share/tavimor/7z/7z" <<ARCHIVER
#!/bin/sh
if [ "\$1" = a ]; then
  7zz "\$@"
  echo \$\$ > '$held'
  while :; do sleep 0.05; done
fi
exec 7zz "\$@"
ARCHIVER
chmod 755 "$folder/share/tavimor/7z/7z"
start_program 3
main=$(window_named '^Tavimor') || fail "run 3: the main window did not open"
keys_to "$main" F10 Down Return
for _ in $(seq 1 300); do
  [ -s "$held" ] && break
  sleep 0.1
done
[ -s "$held" ] || fail "run 3: the backup's archiver did not start"
archiver=$(cat "$held")
ls "$backups"/*.part >/dev/null 2>&1 || fail "run 3: no partial archive while the archiver works"
keys_to "$main" alt+F4
question=$(window_named '^Quit$') || fail "run 3: quitting during the backup asked nothing"
keys_to "$question" Return
# The backup stops, then the main window closes: from then on the program waits for nothing.
for _ in $(seq 1 300); do
  [ -z "$(xdotool search --all --onlyvisible --pid "$program_pid" --name '.' 2>/dev/null)" ] && break
  sleep 0.1
done
for _ in $(seq 1 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.02
done
kill -0 "$program_pid" 2>/dev/null && fail "run 3: the program lives on a second after its windows closed"
expect_clean_end 3
kill -0 "$archiver" 2>/dev/null && fail "run 3: the archiver runs on after the quit"
[ -z "$(ls -A "$backups")" ] || fail "run 3: the backup folder holds $(ls -A "$backups")"

# Closes the main window with Alt+F4 once it has the focus, and expects the program to have ended
# within a second of the key, with status 0: a program that has closed its windows waits for nothing.
expect_end_at_close() {
  local run=$1 window=$2 status
  focus_window "$window"
  local start
  start=$(date +%s%N)
  xdotool key --clearmodifiers alt+F4
  while kill -0 "$program_pid" 2>/dev/null; do
    [ $(( $(date +%s%N) - start )) -gt 1000000000 ] && fail "run $run: the program lives on a second after its window closed"
    sleep 0.02
  done
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "run $run: the program ended with status $status"
  if grep -Eq "$broken_heap" "$scratch/run$run.err"; then
    fail "run $run: the C library reported a fault"
  fi
}

# The fourth start: a backup with the real archiver, done; the main window closed.
"$source_dir/scripts/install.sh" "$built" "$folder" >/dev/null || fail "run 4: the real archiver did not install again"
start_program 4
main=$(window_named '^Tavimor') || fail "run 4: the main window did not open"
keys_to "$main" F10 Down Return
for _ in $(seq 1 300); do
  ls "$backups"/*.zip >/dev/null 2>&1 && break
  sleep 0.1
done
archive=$(ls "$backups"/*.zip 2>/dev/null) || fail "run 4: the backup made no archive"
# Done once its progress has gone.
for _ in $(seq 1 300); do
  [ -z "$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Data Backup$' 2>/dev/null)" ] && break
  sleep 0.1
done
expect_end_at_close 4 "$main"

# The fifth start: the record's month changed after the backup; Data Recovery's chooser comes up with
# that backup chosen, Return takes it, Yes to the question; the restore done, the main window closed.
month_file=$(echo "$month_files" | head -n 1)
cp "$month_file" "$scratch/month.backed-up"
echo "written after the backup" >>"$month_file"
start_program 5
main=$(window_named '^Tavimor') || fail "run 5: the main window did not open"
keys_to "$main" F10 Down Down Return
chooser=$(window_named '^Select a file to recover$') || fail "run 5: the restore's file chooser did not open"
# The chooser chooses the backup once it has read its folder: Return before then takes nothing, and is
# pressed again, as a user would.
question=""
for _ in $(seq 1 10); do
  keys_to "$chooser" Return
  for _ in $(seq 1 20); do
    question=$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Data Recovery$' 2>/dev/null | head -n 1)
    [ -n "$question" ] && break 2
    sleep 0.1
  done
done
[ -n "$question" ] || fail "run 5: Return in the restore's file chooser restored nothing"
# No is the question's default: Yes stands to its right.
keys_to "$question" Right Return
for _ in $(seq 1 300); do
  cmp -s "$month_file" "$scratch/month.backed-up" && [ -z "$(ls -d "$folder"/kestrum/restore_* 2>/dev/null)" ] &&
    [ -z "$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Data Recovery$' 2>/dev/null)" ] && break
  sleep 0.1
done
cmp -s "$month_file" "$scratch/month.backed-up" || fail "run 5: the restore did not bring back the backed-up month"
expect_end_at_close 5 "$main"
echo "end-to-end: five starts, a record written and kept, a backup quit half way, a backup and a restore done, five clean ends"
