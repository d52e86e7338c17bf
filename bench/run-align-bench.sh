#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Accuracy and speed of the lesson aligner on three sets of utterances, each
# listed in a file of "wav path<TAB>line of text" (made on first use, never
# committed):
#   human.tsv      the LibriVox and card-game recordings of Debian's
#                  pocketsphinx-testdata, with their transcripts
#   synthetic.tsv  French instructions and English dialogue said by espeak-ng
#                  (French and English voices, speeds and pitches varied)
#   prompts.tsv    telephone prompts recorded by one English and one French
#                  speaker, with their transcripts
# bench_align joins them into lessons (music at the opening, pauses of 0.1 to
# 1 s, noise at -40 dBFS) and prints the table: each set's tuning half (the
# even rows, which the aligner's settings may be chosen on) and held-out half
# (the odd rows, which only check them), then a 60-minute lesson of each.
# Usage: run-align-bench.sh <bench_align binary> [data dir]
set -euo pipefail
bench=$1
here="$(cd "$(dirname "$0")" && pwd)"
dir=${2:-"$here/../build/bench-data"}/align
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

sphinx=/usr/share/pocketsphinx/test/data
human="$dir/human.tsv"
if [ -d "$sphinx/librivox" ]; then
    : >"$human"
    # "<s> words </s> (id)" -> the file of that id, the words as the line.
    for set in librivox cards; do
        while IFS= read -r t; do
            id=$(sed -E 's/.*\(([^)]*)\)[[:space:]]*$/\1/' <<<"$t")
            words=$(sed -E 's/<\/?s>//g; s/\([^)]*\)[[:space:]]*$//; s/^[[:space:]]+|[[:space:]]+$//g; s/[[:space:]]+/ /g' <<<"$t")
            printf '%s\t%s.\n' "$sphinx/$set/$id.wav" "${words^}" >>"$human"
        done <"$sphinx/$set/$( [ $set = librivox ] && echo transcription || echo cards.transcription)"
    done
else
    echo "pocketsphinx-testdata is not installed: no human set" >&2
    rm -f "$human"
fi

synthetic="$dir/synthetic.tsv"
if [ ! -s "$synthetic" ]; then
    command -v espeak-ng >/dev/null || { echo "espeak-ng is needed" >&2; exit 1; }
    mkdir -p "$dir/espeak"
    : >"$synthetic.part"
    n=0
    say() { # voice speaker text
        n=$((n + 1))
        local wav="$dir/espeak/$n.wav"
        espeak-ng -v "$1" -s $((140 + (n * 7) % 50)) -p $((35 + (n * 11) % 35)) -w "$wav" "$3"
        if [ -n "$2" ]; then
            printf '%s\t%s: %s\n' "$wav" "$2" "$3" >>"$synthetic.part"
        else
            printf '%s\t%s\n' "$wav" "$3" >>"$synthetic.part"
        fi
    }
    while IFS='|' read -r voice speaker text; do
        say "$voice" "$speaker" "$text"
    done <<'LINES'
fr|Professeur|Bonjour à tous, aujourd'hui nous écoutons un dialogue.
fr|Professeur|Écoutez bien, puis répétez chaque phrase après le signal.
fr||Ouvrez votre cahier à la page douze.
fr||Nous allons entendre deux amis qui se retrouvent à la gare.
fr|Professeur|Attention à la prononciation du mot suivant.
fr||Maintenant, c'est à vous.
fr||Répétez encore une fois, plus lentement.
fr|Professeur|Très bien, passons à la deuxième partie de la leçon.
fr||Soulignez les verbes au passé dans le texte.
fr||Qui parle ? Où sont-ils ? Que font-ils ?
fr|Professeur|Écoutez la question et choisissez la bonne réponse.
fr||Fin de l'exercice numéro trois.
fr||Vous pouvez réécouter le dialogue autant de fois que nécessaire.
fr|Professeur|Notez les mots nouveaux dans votre lexique.
fr||Bravo, vous avez terminé cette leçon.
en-gb|Tom|Hello Anna, how are you today?
en-us|Anna|I'm fine, thanks. I've just come back from London.
en-gb|Tom|Really? What did you do there?
en-us|Anna|I visited the museums and I went to a concert.
en-gb|Tom|That sounds great.
en-us|Anna|Where is the nearest station, please?
en-gb|Tom|Go straight on and turn left at the traffic lights.
en-us|Anna|Thank you very much.
en-gb|Tom|You're welcome.
en-us||It was a cold morning in December, and the streets were empty.
en-gb|Mr Brown|Open your books, please.
en-us|Sarah|Can I have a cup of tea with milk?
en-gb|Waiter|Of course. Would you like something to eat?
en-us|Sarah|No, thanks. Just the tea.
en-gb||The train to Manchester leaves from platform nine.
en-us|Jack|Did you watch the match last night?
en-gb|Emma|Yes, it was brilliant! We won three to one.
en-us|Jack|I couldn't believe the last goal.
en-gb||My brother is taller than me, but I am older.
en-us|Emma|What time does the film start?
en-gb|Jack|At half past seven, so we have to hurry.
en-us||She has lived in this little house for twenty years.
en-gb|Anna|Could you speak more slowly, please?
en-us|Tom|Sorry, I said: see you tomorrow at the library.
LINES
    mv "$synthetic.part" "$synthetic"
fi

# Recorded prompts of a telephone system, one English and one French
# speaker (8 kHz; Debian's asterisk-core-sounds-en-wav and -fr-wav with the
# transcripts of asterisk-core-sounds-en and -fr): those of three words or
# more and 160 characters at most (a lesson's line, not a paragraph).
prompts="$dir/prompts.tsv"
: >"$prompts.part"
for lang in en fr; do
    list=/usr/share/doc/asterisk-core-sounds-$lang/core-sounds-$lang.txt.gz
    sounds=/usr/share/asterisk/sounds/$lang
    [ -r "$list" ] && [ -d "$sounds" ] || continue
    zcat "$list" | while IFS= read -r row; do
        case "$row" in ';'* | '' | *'['* | *'<'* | *'('*) continue ;; esac
        name=${row%%:*}
        words=$(sed -E 's/^[^:]*:[[:space:]]*//; s/[[:space:]]+/ /g; s/[[:space:]]+$//' <<<"$row")
        [ -f "$sounds/$name.wav" ] || continue
        [ "$(wc -w <<<"$words")" -ge 3 ] && [ ${#words} -le 160 ] || continue
        printf '%s\t%s\n' "$sounds/$name.wav" "$words" >>"$prompts.part"
    done
done
if [ -s "$prompts.part" ]; then
    mv "$prompts.part" "$prompts"
else
    echo "asterisk-core-sounds-en-wav and -fr-wav are not installed: no prompts set" >&2
    rm -f "$prompts.part" "$prompts"
fi

sets=()
[ -s "$human" ] && sets+=("human:$human")
sets+=("synthetic:$synthetic")
[ -s "$prompts" ] && sets+=("prompts:$prompts")
"$bench" "${sets[@]}"
