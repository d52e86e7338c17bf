#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Accuracy and speed of the lesson aligner on three sets of utterances, each
# listed in a file of "wav path<TAB>line of text" (made on first use, never
# committed):
#   human.tsv      the LibriVox and card-game recordings of Debian's
#                  pocketsphinx-testdata, with their transcripts
#   synthetic-flite.tsv  English instructions and dialogue said by flite
#                  (four voices, speeds and pitches varied) and French lines
#                  of a recorded speaker (see below)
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

# English lines said by flite (its four voices in turn, speeds and pitches
# varied), so that the aligner's own synthesiser (espeak-ng) is not the one
# it is measured on; French lines from the telephone system's recorded
# French speaker, the prompts the prompts set leaves out (two words, or
# longer than 160 characters), at 16 kHz as flite's.
synthetic="$dir/synthetic-flite.tsv"
if [ ! -s "$synthetic" ]; then
    command -v flite >/dev/null && command -v sox >/dev/null ||
        { echo "flite and sox are needed" >&2; exit 1; }
    mkdir -p "$dir/flite"
    : >"$synthetic.part"
    n=0
    voices=(slt awb rms kal16)
    while IFS='|' read -r speaker text; do
        n=$((n + 1))
        wav="$dir/flite/$n.wav"
        stretch=$(printf '0.%02d' $((85 + (n * 7) % 40)))
        [ "${stretch#0.}" -ge 100 ] && stretch=$(printf '1.%02d' $(((85 + (n * 7) % 40) - 100)))
        flite -voice "${voices[$((n % 4))]}" --setf duration_stretch="$stretch" \
            --setf int_f0_target_mean=$((95 + (n * 13) % 90)) -t "$text" -o "$wav"
        if [ -n "$speaker" ]; then
            printf '%s\t%s: %s\n' "$wav" "$speaker" "$text" >>"$synthetic.part"
        else
            printf '%s\t%s\n' "$wav" "$text" >>"$synthetic.part"
        fi
    done <<'LINES'
Teacher|Hello everyone, today we are listening to a dialogue.
Teacher|Listen carefully, then repeat each sentence after the signal.
|Open your workbook at page twelve.
|We are going to hear two friends who meet at the station.
Teacher|Pay attention to how the next word is said.
|Now it's your turn.
|Repeat once more, more slowly.
Teacher|Very good, let's go on to the second part of the lesson.
|Underline the verbs in the past tense in the text.
|Who is speaking? Where are they? What are they doing?
Teacher|Listen to the question and choose the right answer.
|End of exercise number three.
|You can listen to the dialogue again as often as you need.
Teacher|Write the new words in your vocabulary book.
|Well done, you have finished this lesson.
Tom|Hello Anna, how are you today?
Anna|I'm fine, thanks. I've just come back from London.
Tom|Really? What did you do there?
Anna|I visited the museums and I went to a concert.
Tom|That sounds great.
Anna|Where is the nearest station, please?
Tom|Go straight on and turn left at the traffic lights.
Anna|Thank you very much.
Tom|You're welcome.
|It was a cold morning in December, and the streets were empty.
Mr Brown|Open your books, please.
Sarah|Can I have a cup of tea with milk?
Waiter|Of course. Would you like something to eat?
Sarah|No, thanks. Just the tea.
|The train to Manchester leaves from platform nine.
Jack|Did you watch the match last night?
Emma|Yes, it was brilliant! We won three to one.
Jack|I couldn't believe the last goal.
|My brother is taller than me, but I am older.
Emma|What time does the film start?
Jack|At half past seven, so we have to hurry.
|She has lived in this little house for twenty years.
Anna|Could you speak more slowly, please?
Tom|Sorry, I said: see you tomorrow at the library.
LINES
    list=/usr/share/doc/asterisk-core-sounds-fr/core-sounds-fr.txt.gz
    sounds=/usr/share/asterisk/sounds/fr
    if [ -r "$list" ] && [ -d "$sounds" ]; then
        zcat "$list" | while IFS= read -r row; do
            case "$row" in ';'* | '' | *'['* | *'<'* | *'('*) continue ;; esac
            name=${row%%:*}
            words=$(sed -E 's/^[^:]*:[[:space:]]*//; s/[“”"]//g; s/[[:space:]]+/ /g; s/[[:space:]]+$//' <<<"$row")
            [ -f "$sounds/$name.wav" ] || continue
            # A row that runs into the next one's name ("...dièse.vm-review: ...")
            # does not say what its sound says.
            grep -qE '[a-z]-[a-z-]+: ' <<<"$words" && continue
            count=$(wc -w <<<"$words")
            [ "$count" -eq 2 ] || { [ ${#words} -gt 160 ] && [ ${#words} -le 260 ]; } || continue
            n=$((n + 1))
            wav="$dir/flite/fr-$n.wav"
            sox "$sounds/$name.wav" -r 16000 -c 1 -b 16 "$wav"
            printf '%s\t%s\n' "$wav" "$words" >>"$synthetic.part"
        done
    else
        echo "asterisk-core-sounds-fr-wav is not installed: English lines only" >&2
    fi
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
