#!/usr/bin/env bash
# Checks that every relative link and picture in the documentation points to a file that exists,
# and that every #section it names is a heading of that file (as GitHub makes section names).
# Web addresses are not followed.
#
# Usage: scripts/check-links.sh [FILE.md...]   (default: README.md, docs/*.md, bench/README.md)
#        scripts/check-links.sh --self-test    (a broken link and a broken section must fail it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

check() { # check FILE...: prints each broken link; fails when there is one
  perl -CSD -Mutf8 -e '
    use strict; use warnings;
    sub slurp { my ($f) = @_; open(my $h, "<:encoding(UTF-8)", $f) or return undef; local $/; my $t = <$h>; close $h; return $t; }
    # Text outside code: fenced blocks, indented blocks after a blank line and `code` spans go.
    sub prose {
      my ($t) = @_;
      $t =~ s/^```.*?^```[^\n]*$//msg;
      $t =~ s/(\n\n)((?: {4,}[^\n]*\n|\n)+)/$1 . ("\n" x ($2 =~ tr{\n}{}))/ge;
      $t =~ s/`[^`\n]*`//g;
      return $t;
    }
    my %anchors;
    sub anchors_of {
      my ($f) = @_;
      return $anchors{$f} if $anchors{$f};
      my %seen; my %set;
      my $t = slurp($f) // "";
      $t =~ s/^```.*?^```[^\n]*$//msg;
      for my $line (split /\n/, $t) {
        next unless $line =~ /^#{1,6}\s+(.*?)\s*#*\s*$/;
        my $slug = lc $1;
        $slug =~ s/[^\w\- ]//g;
        $slug =~ s/ /-/g;
        my $n = $seen{$slug}++;
        $set{$n ? "$slug-$n" : $slug} = 1;
      }
      return $anchors{$f} = \%set;
    }
    my $broken = 0;
    for my $file (@ARGV) {
      my $text = slurp($file) // die "check-links: cannot read $file\n";
      (my $dir = $file) =~ s{[^/]*$}{};
      $dir = "./" if $dir eq "";
      my $prose = prose($text);
      my @targets;
      push @targets, $1 while $prose =~ /\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)/g;
      push @targets, $1 while $prose =~ /^\s*\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)/mg;
      for my $target (@targets) {
        next if $target =~ /^[a-zA-Z][a-zA-Z0-9+.-]*:/; # http:, https:, mailto:
        my ($path, $fragment) = $target =~ /^([^#]*)(?:#(.*))?$/;
        my $resolved = $path eq "" ? $file : "$dir$path";
        if ($path ne "" && !-e $resolved) {
          print "$file: \"$target\": no file $resolved\n"; $broken++; next;
        }
        if (defined $fragment && $fragment ne "" && $resolved =~ /\.md$/i && !anchors_of($resolved)->{$fragment}) {
          print "$file: \"$target\": no section #$fragment in $resolved\n"; $broken++;
        }
      }
    }
    exit($broken ? 1 : 0);
  ' "$@"
}

self_test() {
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kf-check-links.XXXXXX")
  trap 'rm -rf "$dir"' RETURN
  mkdir -p "$dir/docs"
  printf 'picture\n' >"$dir/docs/picture.png"
  printf '# Page\n\n## Section: `/switch` two\n\n![a picture\nover two lines](picture.png)\n[back](../README.md#top-heading), [here](#section-switch-two), `[not a link](nowhere.md)`, [web](https://example.invalid/x)\n\n    [in code](nowhere.md)\n' >"$dir/docs/page.md"
  printf '# Top heading\n\n[a page](docs/page.md) and [its section](docs/page.md#section-switch-two)\n' >"$dir/README.md"
  check "$dir/README.md" "$dir/docs/page.md" >/dev/null ||
    { echo "check-links.sh: self-test: good links reported broken" >&2; check "$dir/README.md" "$dir/docs/page.md" >&2; return 1; }
  printf '[gone](docs/missing.png)\n' >"$dir/broken-file.md"
  printf '[gone](docs/page.md#no-such-section)\n' >"$dir/broken-section.md"
  local broken
  for broken in broken-file broken-section; do
    if check "$dir/$broken.md" >/dev/null; then
      echo "check-links.sh: self-test: $broken.md passed" >&2
      return 1
    fi
  done
  echo "check-links.sh: self-test passed"
}

if [[ ${1:-} == --self-test ]]; then
  self_test
  exit
fi
cd "$root"
if (($#)); then
  files=("$@")
else
  shopt -s nullglob
  files=(README.md docs/*.md bench/README.md)
fi
if check "${files[@]}"; then
  echo "check-links.sh: every relative link and picture in ${#files[@]} files is there"
else
  echo "check-links.sh: broken links above" >&2
  exit 1
fi
