#!/usr/bin/env bash
# Checks the translation catalogues against the sources:
# - every text marked for translation in a folder's sources has a Japanese entry in that folder's
#   catalogue, po/ja/<folder>.po (xgettext over the sources against the catalogue);
# - no status-bar text is set from a bare string literal, which no catalogue can translate
#   (SetStatusText("..."), and the windows' own SetStatus/ShowStatus/PushStatusText);
# - within one language, the catalogues of all folders give a key one and the same text: the program
#   loads every folder's catalogue, so otherwise a window's text depends on which one answers first.
#   scripts/check-catalogues.sh [repository folder]   (by default the one holding this script)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
folders=(engine ui render pickers memo viewers search grid edit exchange design app)
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  mapfile -t sources < <(find "$folder" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort)
  [ ${#sources[@]} -gt 0 ] || continue
  xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 \
    --keyword=wxGETTEXT_IN_CONTEXT:1c,2 -o "$work/$folder.pot" "${sources[@]}" 2>"$work/$folder.xgettext" ||
    { cat "$work/$folder.xgettext"; exit 1; }
  [ -s "$work/$folder.pot" ] || continue
  catalogue="po/ja/$folder.po"
  if [ ! -f "$catalogue" ]; then
    echo "$folder/ marks texts for translation but has no catalogue $catalogue"
    status=1
    continue
  fi
  # msgcmp reports each marked text that the catalogue lacks or leaves untranslated.
  if ! msgcmp "$catalogue" "$work/$folder.pot" 2>"$work/$folder.out"; then
    echo "$catalogue lacks an entry for texts marked in $folder/:"
    sed -n 's/^.*\.pot:\([0-9]*\): this message is used but not defined.*/\1/p' "$work/$folder.out" |
      while read -r line; do echo "  $(sed -n "$((line - 1))p" "$work/$folder.pot")"; done
    grep -v "this message is used but not defined\|warning: this message is not used\|fatal error" "$work/$folder.out" || true
    status=1
  fi
done

# Status texts given as a bare literal (a literal without a letter, such as "", needs no translation).
mapfile -t all_sources < <(for folder in "${folders[@]}"; do
  [ -d "$folder" ] && find "$folder" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \); done | sort)
if [ ${#all_sources[@]} -gt 0 ] && ! perl -0777 -e '
  my $found = 0;
  for my $file (@ARGV) {
    open(my $in, "<", $file) or die "$file: $!";
    my $text = <$in>;
    while ($text =~ /\b(SetStatusText|PushStatusText|SetStatus|ShowStatus)\s*\(\s*(?:wxString\s*\(\s*|wxT\s*\(\s*)?L?"((?:[^"\\\n]|\\.)*)"/g) {
      my ($call, $literal, $line) = ($1, $2, 1 + (substr($text, 0, $-[0]) =~ tr/\n//));
      next unless $literal =~ /[A-Za-z]/;
      print "$file:$line: status text not marked for translation: $call(\"$literal\")\n";
      $found = 1;
    }
  }
  exit $found;' "${all_sources[@]}"; then
  status=1
fi

# One text per key within a language. Untranslated (empty) and fuzzy entries give no text.
for language in po/*/; do
  mapfile -t catalogues < <(find "$language" -maxdepth 1 -name '*.po' | sort)
  [ ${#catalogues[@]} -gt 1 ] || continue
  perl -e '
    my (%texts, $bad);
    for my $file (@ARGV) {
      open(my $in, "<:encoding(UTF-8)", $file) or die "$file: $!";
      local $/ = "";  # one entry per paragraph
      while (my $entry = <$in>) {
        next if $entry =~ /^#,.*\bfuzzy\b/m;
        my (%field, $current);
        for my $line (split /\n/, $entry) {
          if ($line =~ /^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+"(.*)"\s*$/) {
            $current = $1;
            $field{$current} = $2;
          } elsif ($line =~ /^"(.*)"\s*$/ && defined $current) {
            $field{$current} .= $1;
          } elsif ($line !~ /^#/) {
            undef $current;
          }
        }
        next unless defined $field{msgid} && length $field{msgid};
        my $key = (defined $field{msgctxt} ? "$field{msgctxt}\x04" : "") . $field{msgid};
        my $text = join("\x00", map { $field{$_} } sort grep { /^msgstr/ } keys %field);
        next unless $text =~ /[^\x00]/;
        push @{$texts{$key}{$text}}, $file;
      }
    }
    for my $key (sort keys %texts) {
      my @variants = sort keys %{$texts{$key}};
      next if @variants < 2;
      $bad = 1;
      binmode STDOUT, ":encoding(UTF-8)";
      (my $shown = $key) =~ s/\x04/ | /;
      print "The catalogues give \"$shown\" different texts:\n";
      for my $text (@variants) {
        (my $readable = $text) =~ s/\x00/ | /g;
        print "  \"$readable\" in ", join(", ", @{$texts{$key}{$text}}), "\n";
      }
    }
    exit($bad ? 1 : 0);' "${catalogues[@]}" || status=1
done

[ $status -eq 0 ] && echo "Every marked text has its Japanese entry; no status text is left unmarked; each key has one text per language."
exit $status
