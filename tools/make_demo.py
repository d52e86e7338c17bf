#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the demo content folder: settings file, pages, pictures and the
spoken scripts of the albums. tools/make_demo.sh drives it and turns the
scripts into MP3 files.

  make_demo.py scripts DEMO TMP    writes one script per album into TMP
  make_demo.py content DEMO [TMP]  writes lurn.ini, the pictures and the
                                   pages; TMP/durations.txt, when present,
                                   gives each album's length in seconds, and
                                   TMP/lines.txt each spoken line's, from
                                   which each album's WebVTT file is timed

A script line reads  voice|pause after, in seconds|text.
"""

import html.entities
import math
import os
import sys

import draw_pictures
from draw_pictures import (FONT_5X7, WHITE, Arc, Canvas, Dilate, Ellipse, Line, Poly,
                           Rect, RoundRect, bmp24, png, png_transparent, text_cells, vgrad)

VOICES = {'narrator': 'en-gb-x-rp', 'm': 'en-gb+m3', 'f': 'en-gb+f3'}

COURSE = 'Vellacor Anglais \u2014 \u00e9coute'

LESSONS = [
    {
        'folder': '01 Greetings', 'sound': 'Hello and Goodbye.mp3', 'page': 'index.htm',
        'icon': 'bonjour.png', 'number': 'one', 'theme': 'Dire bonjour et au revoir',
        'intro': 'Tom et Anna se rencontrent pour la premi\u00e8re fois. '
                 '\u00c9coute comment ils se saluent, puis r\u00e9p\u00e8te les expressions.',
        'dialogue': [
            ('Tom', 'm', 'Hello! My name is Tom. What is your name?'),
            ('Anna', 'f', 'Hi, Tom! I am Anna. Nice to meet you.'),
            ('Tom', 'm', 'Nice to meet you too. How are you?'),
            ('Anna', 'f', 'I am fine, thank you. And you?'),
            ('Tom', 'm', 'I am very well, thanks.'),
            ('Anna', 'f', 'Oh, it is late! I must go. Goodbye, Tom!'),
            ('Tom', 'm', 'Goodbye, Anna! See you tomorrow.'),
        ],
        'words': [('Hello!', 'Bonjour ! Salut !'), ('Goodbye!', 'Au revoir !'),
                  ('Nice to meet you.', 'Enchant\u00e9(e).'), ('How are you?', 'Comment vas-tu ?'),
                  ('Thank you.', 'Merci.'), ('See you tomorrow!', '\u00c0 demain !')],
    },
    {
        'folder': '02 At School', 'sound': 'In the Classroom.mp3', 'page': 'index.htm',
        'icon': 'ecole.png', 'number': 'two', 'theme': 'En classe',
        'intro': 'Sam est en classe avec sa ma\u00eetresse, Miss Green. '
                 'Il lui manque quelque chose\u2026 Qu\u2019est-ce que c\u2019est ?',
        'dialogue': [
            ('Miss Green', 'f', 'Good morning, everybody!'),
            ('Sam', 'm', 'Good morning, Miss Green!'),
            ('Miss Green', 'f', 'Please open your books at page ten.'),
            ('Sam', 'm', 'Sorry, Miss Green. I have not got my book.'),
            ('Miss Green', 'f', 'That is all right, Sam. Share with Lucy.'),
            ('Sam', 'm', 'Can I borrow a pencil, please?'),
            ('Miss Green', 'f', 'Yes, here you are.'),
            ('Sam', 'm', 'Thank you, Miss Green.'),
            ('Miss Green', 'f', 'Now listen, and write the words on the board.'),
        ],
        'words': [('a book', 'un livre'), ('a pencil', 'un crayon'), ('a ruler', 'une r\u00e8gle'),
                  ('a schoolbag', 'un cartable'), ('the board', 'le tableau'), ('a desk', 'un bureau')],
    },
    {
        'folder': '03 Family', 'sound': 'My Family.MP3', 'page': 'index.htm',
        'icon': 'famille.png', 'number': 'three', 'theme': 'La famille',
        'intro': 'Emma montre une photo de sa famille \u00e0 son ami Jack. '
                 'Qui est sur la photo ?',
        'dialogue': [
            ('Emma', 'f', 'Look, Jack! This is a photo of my family.'),
            ('Jack', 'm', 'Who is this?'),
            ('Emma', 'f', 'This is my mother, Kate, and this is my father, Paul.'),
            ('Jack', 'm', 'Have you got brothers and sisters?'),
            ('Emma', 'f', 'Yes. I have got one brother and one sister. '
                          'My brother is ten, and my sister is five.'),
            ('Jack', 'm', 'And who is this old lady?'),
            ('Emma', 'f', 'That is my grandmother. She lives in London, with my grandfather.'),
            ('Jack', 'm', 'And the dog?'),
            ('Emma', 'f', 'That is our dog, Biscuit!'),
        ],
        'words': [('mother', 'm\u00e8re'), ('father', 'p\u00e8re'), ('brother', 'fr\u00e8re'),
                  ('sister', 's\u0153ur'), ('grandmother', 'grand-m\u00e8re'),
                  ('grandfather', 'grand-p\u00e8re')],
    },
    {
        'folder': '04 Shopping', 'sound': 'At the Shop.mp3', 'page': 'Index.htm',
        'icon': 'magasin.png', 'number': 'four', 'theme': 'Faire les courses',
        'intro': 'Lucy fait des courses chez l\u2019\u00e9picier. '
                 'Qu\u2019ach\u00e8te-t-elle et combien paie-t-elle ?',
        'dialogue': [
            ('Shopkeeper', 'm', 'Good afternoon. Can I help you?'),
            ('Lucy', 'f', 'Yes, please. I would like some apples.'),
            ('Shopkeeper', 'm', 'How many would you like?'),
            ('Lucy', 'f', 'Six, please. How much are they?'),
            ('Shopkeeper', 'm', 'They are two pounds.'),
            ('Lucy', 'f', 'And a bottle of milk, please.'),
            ('Shopkeeper', 'm', 'Here you are. That is three pounds fifty, please.'),
            ('Lucy', 'f', 'Here you are. Thank you. Goodbye!'),
            ('Shopkeeper', 'm', 'Thank you. Goodbye!'),
        ],
        'words': [('apples', 'des pommes'), ('bread', 'du pain'), ('milk', 'du lait'),
                  ('cheese', 'du fromage'), ('How much is it?', 'Combien \u00e7a co\u00fbte ?'),
                  ('Here you are.', 'Voil\u00e0.')],
    },
    {
        'folder': '05 Weather', 'sound': 'Sunny or Rainy.mp3', 'page': 'index.htm',
        'icon': 'meteo.png', 'number': 'five', 'theme': 'Le temps qu\u2019il fait',
        'intro': 'Ben et Mia veulent aller au parc. '
                 'Mais le temps change vite en Angleterre !',
        'dialogue': [
            ('Ben', 'm', 'What is the weather like today?'),
            ('Mia', 'f', 'It is sunny and warm. Let us go to the park!'),
            ('Ben', 'm', 'Look at the sky, Mia. It is cloudy now.'),
            ('Mia', 'f', 'And it is windy, too.'),
            ('Ben', 'm', 'Oh no, it is raining!'),
            ('Mia', 'f', 'Where is my umbrella? Here it is!'),
            ('Ben', 'm', 'Look, Mia! The sun is back. A rainbow!'),
        ],
        'words': [('sunny', 'ensoleill\u00e9'), ('cloudy', 'nuageux'), ('rainy', 'pluvieux'),
                  ('windy', 'venteux'), ('hot', 'chaud'), ('cold', 'froid')],
    },
]


def title(lesson):
    """The album title the station lists: the sound file's name less its extension."""
    return lesson['sound'][:-4]


def spoken(lesson):
    """What the album's recording says, line by line: (speaker, voice, text, pause)."""
    out = [('', 'narrator', 'Lesson %s. %s.' % (lesson['number'], title(lesson)), 1.0)]
    out += [(who, voice, text, 0.5) for who, voice, text in lesson['dialogue']]
    out[-1] = out[-1][:3] + (1.2,)
    out.append(('', 'narrator', 'Now listen and repeat.', 1.0))
    out += [('', 'narrator', en, 1.5) for en, _ in lesson['words']]
    return out


# -------------------------------------------------------------- pictures


def draw_fond():
    """Tile of the main window's background: pale blue with faint notes."""
    base = (226, 234, 244)
    ink = (212, 222, 238)
    cv = Canvas(64, 64, base)
    for y in range(0, 64, 8):
        for x in range(0, 64, 8):
            if (x // 8 + y // 8) % 2 == 0:
                cv.fill(Ellipse(x + 4, y + 4, 0.9), ink)

    def note(x, y):
        cv.fill(Ellipse(x, y, 2.4, 1.8), ink)
        cv.fill(Rect(x + 1.6, y - 9, x + 2.5, y), ink)
        cv.fill(Poly([(x + 1.6, y - 9), (x + 5.5, y - 6), (x + 5.5, y - 4.5), (x + 1.6, y - 7)]), ink)
    note(16, 26)
    note(46, 56)
    cv.fill(Ellipse(44, 20, 2.4, 1.8), ink)
    cv.fill(Ellipse(53, 17, 2.4, 1.8), ink)
    cv.fill(Rect(45.6, 9, 46.5, 20), ink)
    cv.fill(Rect(54.6, 6, 55.5, 17), ink)
    cv.fill(Poly([(45.6, 9), (55.5, 6), (55.5, 8), (45.6, 11)]), ink)
    return cv.rgb()


def draw_logo(bg=WHITE):
    cv = Canvas(96, 96, bg)
    cv.fill(Ellipse(48, 50, 44), (210, 220, 236))
    cv.fill(Ellipse(48, 48, 44), vgrad(4, (70, 130, 220), 92, (20, 60, 150)))
    cv.fill(Ellipse(48, 30, 34, 22) & Ellipse(48, 48, 42), WHITE, alpha=0.18)
    band = Arc(48, 54, 24, 30, -180, 0)
    cv.fill(band, (250, 250, 250))
    for x in (18, 66):
        cv.fill(RoundRect(x, 48, x + 12, 72, 5), (250, 250, 250))
        cv.fill(RoundRect(x + 2, 50, x + 10, 70, 3), (226, 40, 40))
    cv.fill(text_cells('EN', FONT_5X7, 37, 58, scale=2, gap=1), (255, 214, 60))
    return cv.rgb()


def draw_flag():
    w, h = 60, 30
    cv = Canvas(w, h, (1, 33, 105))
    cv.fill(Line((0, 0), (w, h), 6) | Line((0, h), (w, 0), 6), WHITE)
    red = (200, 16, 46)
    cv.fill(Poly([(0, 0), (w / 2, h / 2), (w / 2 - 2.2, h / 2), (0, 1.1), (0, 0)]) |
            Poly([(w, h), (w / 2, h / 2), (w / 2 + 2.2, h / 2), (w, h - 1.1)]) |
            Poly([(w, 0), (w / 2, h / 2), (w / 2, h / 2 - 1.1), (w - 2.2, 0)]) |
            Poly([(0, h), (w / 2, h / 2), (w / 2, h / 2 + 1.1), (2.2, h)]), red)
    cv.fill(Rect(0, 10, w, 20) | Rect(25, 0, 35, h), WHITE)
    cv.fill(Rect(0, 12, w, 18) | Rect(27, 0, 33, h), red)
    return cv.rgb()


def icon_canvas(c0, c1, bg):
    cv = Canvas(64, 64, bg)
    cv.fill(RoundRect(2, 2, 62, 62, 12), vgrad(2, c0, 62, c1))
    return cv


def draw_icon_greetings(bg=WHITE):
    cv = icon_canvas((255, 236, 190), (255, 206, 120), bg)
    bubble = RoundRect(8, 12, 56, 42, 10) | Poly([(16, 40), (14, 54), (28, 40)])
    cv.fill(Dilate(bubble, 1.2), (150, 90, 20))
    cv.fill(bubble, WHITE)
    cv.fill(text_cells('HI!', FONT_5X7, 15, 20, scale=2, gap=1), (220, 60, 40))
    return cv.rgb()


def draw_icon_school(bg=WHITE):
    cv = icon_canvas((220, 240, 255), (160, 200, 240), bg)
    cv.fill(RoundRect(7, 12, 57, 46, 3), (140, 86, 40))
    cv.fill(Rect(10, 15, 54, 43), (30, 90, 60))
    cv.fill(text_cells('ABC', FONT_5X7, 15, 22, scale=2, gap=1), (240, 240, 230))
    cv.fill(Line((18, 52), (46, 52), 3), (140, 86, 40))
    cv.fill(Line((22, 46), (18, 54), 2.5) | Line((42, 46), (46, 54), 2.5), (140, 86, 40))
    return cv.rgb()


def draw_icon_family(bg=WHITE):
    cv = icon_canvas((226, 250, 214), (170, 220, 150), bg)
    cv.fill(Rect(15, 30, 49, 54), (250, 236, 200))
    cv.fill(Poly([(10, 31), (32, 11), (54, 31)]), (200, 50, 40))
    cv.fill(Rect(28, 40, 36, 54), (140, 86, 40))
    cv.fill(Rect(18, 35, 25, 42) | Rect(39, 35, 46, 42), (120, 180, 240))
    cv.fill(Rect(42, 14, 47, 24), (120, 70, 50))
    return cv.rgb()


def draw_icon_shopping(bg=WHITE):
    cv = icon_canvas((255, 226, 236), (240, 170, 200), bg)
    cv.fill(Arc(32, 24, 8, 11, -180, 0), (120, 40, 80))
    cv.fill(Poly([(14, 24), (50, 24), (54, 56), (10, 56)]), vgrad(24, (255, 150, 60), 56, (230, 100, 20)))
    cv.fill(Ellipse(23, 27, 2) | Ellipse(41, 27, 2), (120, 40, 80))
    cv.fill(Line((21, 27), (21, 20), 2.4) | Line((43, 27), (43, 20), 2.4), (120, 40, 80))
    return cv.rgb()


def draw_icon_weather(bg=WHITE):
    cv = icon_canvas((214, 236, 255), (130, 190, 250), bg)
    for k in range(8):
        a = k * math.pi / 4
        cv.fill(Line((24 + 10 * math.cos(a), 24 + 10 * math.sin(a)),
                     (24 + 17 * math.cos(a), 24 + 17 * math.sin(a)), 3), (255, 190, 0))
    cv.fill(Ellipse(24, 24, 9), (255, 210, 40))
    cloud = Ellipse(30, 44, 9) | Ellipse(42, 38, 11) | Ellipse(52, 45, 7) | RoundRect(24, 42, 58, 53, 5)
    cv.fill(Dilate(cloud, 1.0), (150, 170, 200))
    cv.fill(cloud, WHITE)
    return cv.rgb()


def demo_pictures():
    """Pictures of the demo content folder, relative name -> bytes."""
    return {
        'fond.bmp': bmp24(draw_fond()),
        '_images/logo.png': png_transparent(draw_logo),
        '_images/drapeau.png': png(draw_flag()),
        '_images/bonjour.png': png_transparent(draw_icon_greetings),
        '_images/ecole.png': png_transparent(draw_icon_school),
        '_images/famille.png': png_transparent(draw_icon_family),
        '_images/magasin.png': png_transparent(draw_icon_shopping),
        '_images/meteo.png': png_transparent(draw_icon_weather),
    }



# ------------------------------------------------------------------ HTML


def ent(text):
    """Text for an ASCII HTML page: special characters as named entities."""
    out = []
    for ch in text:
        if ch in '&<>"':
            out.append({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'}[ch])
        elif ord(ch) < 128:
            out.append(ch)
        elif ord(ch) in html.entities.codepoint2name:
            out.append('&%s;' % html.entities.codepoint2name[ord(ch)])
        else:
            out.append('&#%d;' % ord(ch))
    return ''.join(out)


STYLE = """
body { font-family: Arial, Helvetica, sans-serif; font-size: 15px; color: #222;
       background: #eef3fa; margin: 0; padding: 16px; }
.carte { background: #fff; border: 2px solid #9db6d8; border-radius: 10px;
         padding: 14px 20px; margin: 0 auto 14px auto; max-width: 760px; }
h1 { color: #1d4f9a; font-size: 26px; margin: 4px 0 10px 0; }
h2 { color: #a0301e; font-size: 19px; margin: 14px 0 8px 0; }
a { color: #1d4f9a; }
.haut img { vertical-align: middle; margin-right: 12px; }
.albums { list-style: none; padding: 0; margin: 0; }
.albums li { margin: 6px 0; padding: 6px; border-radius: 8px; background: #f6f9ff; }
.albums img { width: 40px; height: 40px; vertical-align: middle; margin-right: 10px; }
.dialogue td { padding: 3px 8px; vertical-align: top; }
.dialogue .vellacor-cue-playing { background: #ffe98a; border-radius: 4px; }
.qui { font-weight: bold; color: #a0301e; white-space: nowrap; }
.vocab { border-collapse: collapse; }
.vocab th, .vocab td { border: 1px solid #9db6d8; padding: 4px 12px; text-align: left; }
.vocab th { background: #dce8f8; }
.astuce { background: #fff7d6; border-left: 5px solid #f0b400; padding: 8px 12px; }
.pied { font-size: 12px; color: #667; text-align: center; }
"""


def page(title_text, body, css=STYLE):
    return ('<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="windows-1252">\n'
            '<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n%s</body>\n</html>\n'
            % (ent(title_text), css, body))


def href(lesson):
    return lesson['folder'].replace(' ', '%20') + '/' + lesson['page']


def accueil():
    items = ''.join(
        '<li><img src="_images/%s" alt=""><a href="%s"><b>%s</b></a> &ndash; %s</li>\n'
        % (l['icon'], href(l), ent(title(l)), ent(l['theme'])) for l in LESSONS)
    body = f"""<div class="carte haut">
<h1><img src="_images/logo.png" width="64" height="64" alt="">{ent('Bienvenue !')}
<img src="_images/drapeau.png" width="48" height="24" alt="Drapeau britannique"></h1>
<p>{ent("Avec ce cédérom, tu vas écouter de petites scènes en anglais, "
        "puis répéter les mots nouveaux.")}</p>
</div>
<div class="carte">
<h2>{ent('Comment faire ?')}</h2>
<ol>
<li>{ent('Clique sur un titre dans la liste à gauche : la leçon commence.')}</li>
<li>{ent("Pendant l'écoute, lis le texte qui s'affiche ici.")}</li>
<li>{ent("Le bouton vert lance l'écoute ou la met en pause ; le panneau STOP l'arrête.")}</li>
<li>{ent('Tu peux revenir en arrière en tirant le curseur orange.')}</li>
</ol>
<p class="astuce">{ent("Astuce : après « Now listen and repeat », "
                       "répète chaque mot à voix haute pendant le silence !")}</p>
</div>
<div class="carte">
<h2>{ent('Les albums')}</h2>
<ul class="albums">
{items}</ul>
</div>
<p class="pied"><a href="infos.htm">{ent('À propos de ce cédérom')}</a> &middot;
<a href="jaquette.htm">{ent('Jaquette à imprimer')}</a></p>
"""
    return page('Accueil', body)


def infos():
    body = f"""<div class="carte">
<h1>{ent('À propos')}</h1>
<p>{ent(COURSE)} {ent("est un petit cours d'écoute pour les élèves qui "
                      "débutent en anglais (cycle 3).")}</p>
<h2>{ent('Les boutons')}</h2>
<table class="dialogue">
<tr><td class="qui">{ent('Livre « ? »')}</td><td>{ent("revenir au sommaire général ou à la page de l'album")}</td></tr>
<tr><td class="qui">{ent('Flèches')}</td><td>{ent('page précédente, page suivante')}</td></tr>
<tr><td class="qui">{ent('Imprimantes')}</td><td>{ent('mise en page et impression de la page affichée')}</td></tr>
<tr><td class="qui">{ent('Lettre')}</td><td>{ent('écrire aux auteurs')}</td></tr>
<tr><td class="qui">{ent('Disque')}</td><td>{ent('afficher la jaquette du cédérom, pour l’imprimer')}</td></tr>
</table>
<h2>{ent('Réalisation')}</h2>
<p>{ent("Textes : l'équipe Vellacor. Voix de synthèse : eSpeak NG. "
        "Les scènes et les personnages sont inventés.")}</p>
<p>{ent("Ce dossier de démonstration peut être copié et modifié librement "
        "pour créer vos propres albums : un dossier par album, un fichier MP3 "
        "et une page index.htm dans chacun.")}</p>
<p><a href="accueil.htm">{ent("Retour à l'accueil")}</a></p>
</div>
"""
    return page('A propos', body)


def mmss(seconds):
    s = int(round(seconds))
    return '%d:%02d' % (s // 60, s % 60)


def jaquette(durations):
    rows = ''.join(
        '<tr><td>%d</td><td><b>%s</b><br><span>%s</span></td><td>%s</td></tr>\n'
        % (i + 1, ent(title(l)), ent(l['theme']), mmss(durations[l['folder']])
           if l['folder'] in durations else '')
        for i, l in enumerate(LESSONS))
    css = """
body { font-family: Arial, Helvetica, sans-serif; margin: 16px; color: #222; background: #fff; }
.jaquette { width: 12cm; height: 12cm; border: 1px dashed #888; display: inline-block;
            vertical-align: top; margin: 0 12px 12px 0; position: relative; overflow: hidden; }
.recto { background: #2456a8; color: #fff; text-align: center; }
.recto h1 { font-size: 28px; margin: 1.4cm 0 0.3cm 0; }
.recto p { font-size: 16px; margin: 0.2cm; }
.recto .bande { position: absolute; bottom: 0; left: 0; right: 0; height: 1.2cm;
                background: #f0b400; color: #2456a8; font-weight: bold; line-height: 1.2cm; }
.verso { padding: 0; }
.verso h2 { background: #a0301e; color: #fff; margin: 0; padding: 0.3cm; font-size: 18px; }
.verso table { width: 100%; border-collapse: collapse; font-size: 14px; }
.verso td { padding: 0.18cm 0.3cm; border-bottom: 1px solid #ccd; vertical-align: top; }
.verso td span { color: #667; font-size: 12px; }
.verso td:first-child { width: 0.5cm; font-weight: bold; color: #a0301e; }
.verso td:last-child { width: 1.2cm; text-align: right; }
.conseil { font-size: 12px; color: #667; }
@media print { .conseil { display: none; } body { margin: 0; } }
"""
    body = f"""<p class="conseil">{ent("Imprime cette page avec le bouton « Imprimer la page », "
                                    "puis découpe les deux carrés en suivant les pointillés.")}</p>
<div class="jaquette recto">
<h1>{ent('Vellacor Anglais')}</h1>
<p>{ent('Écoute et répète !')}</p>
<p><img src="_images/logo.png" width="144" height="144" alt=""></p>
<p><img src="_images/drapeau.png" width="60" height="30" alt=""></p>
<div class="bande">{ent('Cédérom de démonstration')}</div>
</div><div class="jaquette verso">
<h2>{ent('Les albums')}</h2>
<table>
{rows}</table>
</div>
"""
    return page('Jaquette', body, css)


def cue_id(n):
    """The identifier of the album's n-th spoken line (from 1): its cue in the
    WebVTT file and the id of its place in the page's transcript."""
    return 'l%d' % n


def album_page(lesson, back):
    lines = ''.join('<tr id="%s"><td class="qui">%s</td><td>%s</td></tr>\n'
                    % (cue_id(n), ent(who or 'Narrator'), ent(text))
                    for n, (who, _, text, _) in enumerate(spoken(lesson)[:len(lesson['dialogue']) + 1], 1))
    listen = len(lesson['dialogue']) + 2
    repeat = ', '.join('<span id="%s">%s</span>' % (cue_id(listen + n), ent(en))
                       for n, (en, _) in enumerate(lesson['words'], 1))
    vocab = ''.join('<tr><td>%s</td><td>%s</td></tr>\n' % (ent(en), ent(fr))
                    for en, fr in lesson['words'])
    body = f"""<div class="carte haut">
<h1><img src="../_images/{lesson['icon']}" width="48" height="48" alt="">{ent(title(lesson))}</h1>
<p><i>{ent(lesson['theme'])}.</i> {ent(lesson['intro'])}</p>
</div>
<div class="carte">
<h2>{ent('Le texte')}</h2>
<table class="dialogue">
{lines}<tr id="{cue_id(listen)}"><td class="qui">Narrator</td><td>Now listen and repeat.</td></tr>
<tr><td class="qui"></td><td><i>{repeat}</i></td></tr>
</table>
</div>
<div class="carte">
<h2>{ent('Le vocabulaire')}</h2>
<table class="vocab">
<tr><th>{ent('Anglais')}</th><th>{ent('Français')}</th></tr>
{vocab}</table>
</div>
<p class="pied"><a href="{back}">{ent("Retour à l'accueil")}</a></p>
"""
    return page(title(lesson), body)


# --------------------------------------------------------------- WebVTT

# Seconds of silence before the first line (make_demo.sh's lead.wav).
LEAD_IN = 0.5


def vtt_time(seconds):
    ms = int(round(seconds * 1000))
    return '%02d:%02d:%02d.%03d' % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def album_vtt(lesson, lengths):
    """The album's cues: one per spoken line, from the end of the pause
    before it to the end of its voice, as make_demo.sh joins them."""
    out = ['WEBVTT', '']
    t = LEAD_IN
    for n, (_, _, text, pause) in enumerate(spoken(lesson), 1):
        end = t + lengths[n]
        out += [cue_id(n), '%s --> %s' % (vtt_time(t), vtt_time(end)), text, '']
        t = end + pause
    return '\n'.join(out)


# --------------------------------------------------------------- writers

LURN_INI = """; Vellacor - réglages du cédérom de démonstration
; Texte Windows-1252, lu une seule fois au démarrage.

[General]
sommaire_article=1
page_infos=infos.htm
image_fond=fond.bmp
Page_Accueil=accueil.htm
page_jaquette=jaquette.htm

[Titres]
principal="%s"
liste=Choisis un album

[TAILLES]
principal=26
liste=16

[Couleurs]
; bleu-gris clair : rouge 187, vert 205, bleu 221 (rouge dans l'octet de poids faible)
panneau_icones=14535867
""" % COURSE


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def write_scripts(demo, tmp):
    for n, lesson in enumerate(LESSONS, 1):
        lines = ['%s|%s' % (lesson['folder'], lesson['sound'])]
        lines += ['%s|%.1f|%s' % (VOICES[voice], pause, text) for _, voice, text, pause in spoken(lesson)]
        write(os.path.join(tmp, '%02d.txt' % n), ('\n'.join(lines) + '\n').encode('ascii'))


def write_content(demo, tmp):
    write(os.path.join(demo, 'lurn.ini'), LURN_INI.replace('\n', '\r\n').encode('cp1252'))
    draw_pictures.write_all(demo, demo_pictures())
    durations = {}
    path = os.path.join(tmp or '', 'durations.txt')
    if tmp and os.path.exists(path):
        for line in open(path, encoding='ascii'):
            folder, _, secs = line.rstrip('\n').rpartition('|')
            durations[folder] = float(secs)
    for name, text in (('accueil.htm', accueil()), ('infos.htm', infos()),
                       ('jaquette.htm', jaquette(durations))):
        write(os.path.join(demo, name), text.replace('\n', '\r\n').encode('ascii'))
    lengths = {}
    path = os.path.join(tmp or '', 'lines.txt')
    if tmp and os.path.exists(path):
        for line in open(path, encoding='ascii'):
            folder, n, secs = line.rstrip('\n').split('|')
            lengths.setdefault(folder, {})[int(n)] = float(secs)
    for lesson in LESSONS:
        text = album_page(lesson, '../accueil.htm')
        write(os.path.join(demo, lesson['folder'], lesson['page']),
              text.replace('\n', '\r\n').encode('ascii'))
        if lesson['folder'] in lengths:
            write(os.path.join(demo, lesson['folder'], lesson['sound'][:-4] + '.vtt'),
                  album_vtt(lesson, lengths[lesson['folder']]).encode('ascii'))


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ('scripts', 'content'):
        sys.exit(__doc__)
    demo = sys.argv[2]
    tmp = sys.argv[3] if len(sys.argv) > 3 else None
    if sys.argv[1] == 'scripts':
        write_scripts(demo, tmp)
    else:
        write_content(demo, tmp)


if __name__ == '__main__':
    main()
