# Composes the 25 cat tiles (a shared head, per-colour markings and emblem, per-variant faces) and
# the five pop particles so the cats stay consistent: edit here, then run
# `python3 tools/art/compose_cats.py assets/sprites` and check the result with
# `tundrel_contact_sheet --cvd assets` (colour-blind and greyscale separation) and the contact
# sheets. The SVG files it writes are what the game ships.
import os, sys
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'sprites')

INK = '#3b2a3f'
PINK = '#ff7f98'

COLOURS = [
  # The five colours are spread in lightness first (yellow, green, red, blue, purple from light
  # to dark, about 14 L* apart in the tile's mean colour) and in hue second, so they stay apart
  # in greyscale and for every kind of colour blindness; the emblems tell them apart by shape.
  # name, base, light, dark(outline), deep(markings), tint top, tint bottom, rim, inner ear, and
  # for the dark cats a light face line colour (ink) so their faces read on the fur
  dict(name='red',    base='#d82a38', light='#ff6f6f', dark='#7e0f1e', deep='#98162a', t1='#ff8a84', t2='#e2404a', rim='#ffa29d', ear='#ffc2c6'),
  dict(name='yellow', base='#ffd92e', light='#fff08a', dark='#b88400', deep='#e09a00', t1='#fffce0', t2='#ffec70', rim='#fff6b8', ear='#ffd9c2'),
  dict(name='green',  base='#27ba75', light='#84e4b0', dark='#0f6a42', deep='#10603c', t1='#a4ecc6', t2='#50d092', rim='#bdf2d6', ear='#ffc9cf'),
  dict(name='blue',   base='#1a44a4', light='#4a7ade', dark='#06184c', deep='#0b2466', t1='#5282e4', t2='#2354be', rim='#6f96e8', ear='#ffc4d2', ink='#eaf2ff'),
  dict(name='purple', base='#2d0c66', light='#562aa4', dark='#120334', deep='#1a0640', t1='#441c86', t2='#280a5a', rim='#6240ae', ear='#d890c0', ink='#f4eaff'),
]

def mirror_path(d):
  # Mirror absolute path coordinates across x = 64 (commands with absolute x,y pairs only).
  import re
  toks = re.findall(r'[A-Za-z]|-?[0-9]*\.?[0-9]+', d)
  res = []
  nums = []
  def flush():
    for k in range(0, len(nums), 2):
      res.append('%g,%g' % (128 - nums[k], nums[k + 1]))
    nums.clear()
  for t in toks:
    if t.isalpha():
      flush(); res.append(t)
    else:
      nums.append(float(t))
  flush()
  out = ''
  for r in res:
    out += (r if r.isalpha() else r + ' ')
  return out.replace(' Z', ' Z').strip()

HEAD = 'M64,36 C93,36 114,51 115,77 C116,101 94,114 64,114 C34,114 12,101 13,77 C14,51 35,36 64,36 Z'
# Fluffy head: tufts at the cheeks.
HEAD_FLUFFY = ('M64,36 C93,36 112,50 114,70 L121,76 L114,82 L119,90 L110,94 '
               'C102,108 86,114 64,114 C42,114 26,108 18,94 L9,90 L14,82 L7,76 L14,70 '
               'C16,50 35,36 64,36 Z')

EAR_POINTED = 'M18,66 C16,46 18,26 25,13 C27,9 31,9 34,12 C43,20 51,31 58,41 Z'
EAR_POINTED_INNER = 'M25,52 C25,41 27,30 30,22 C36,28 42,35 48,43 Z'
EAR_TALL = 'M18,66 C15,46 17,26 22,12 C24,8 28,8 31,10 C42,20 51,31 58,41 Z'
EAR_TALL_INNER = 'M25,52 C24,41 25,30 27,21 C35,27 42,35 48,43 Z'
EAR_FOLDED = 'M20,60 C18,46 22,34 32,29 C42,25 53,30 58,40 Z'
EAR_FOLDED_INNER = 'M28,36 C35,30 46,30 53,36 C47,38 39,43 34,50 C30,46 27,41 28,36 Z'
EAR_ROUND = 'M20,62 C16,44 20,24 28,16 C31,13 35,13 38,16 C46,24 52,32 58,41 Z'

def ears(c, kind):
  if kind == 'pointed':
    outer, inner = EAR_POINTED, EAR_POINTED_INNER
  elif kind == 'tall':
    outer, inner = EAR_TALL, EAR_TALL_INNER
  elif kind == 'folded':
    outer, inner = EAR_FOLDED, EAR_FOLDED_INNER
  else:
    outer, inner = EAR_ROUND, EAR_POINTED_INNER
  s = []
  tuft = 'M22,13 C20,9 20,6 22,2 C25,5 27,8 28,11 Z'
  for d_outer, d_inner, d_tuft in ((outer, inner, tuft), (mirror_path(outer), mirror_path(inner), mirror_path(tuft))):
    if kind == 'tall':
      # lynx tufts on the tips
      s.append(f'    <path d="{d_tuft}" fill="{c["dark"]}" stroke="{c["dark"]}" stroke-width="2" stroke-linejoin="round"/>')
    s.append(f'    <path d="{d_outer}" fill="url(#fur)" stroke="{c["dark"]}" stroke-width="4" stroke-linejoin="round"/>')
    if kind == 'folded':
      # the tip folds forward over the ear, so no inner ear shows
      s.append(f'    <path d="{d_inner}" fill="{c["deep"]}" stroke="{c["dark"]}" stroke-width="3" stroke-linejoin="round"/>')
    else:
      s.append(f'    <path d="{d_inner}" fill="{c["ear"]}"/>')
  return '\n'.join(s)

def markings(c):
  n = c['name']
  d = c['deep']
  if n == 'red':
    # tabby stripes: two on each cheek
    return '\n'.join([
      f'    <path d="M13.5,70 C20,69 27,71 31,74 C27,77 20,77 14,76 Z" fill="{d}"/>',
      f'    <path d="M15,81 C21,81 26,83 29,86 C25,88 20,88 16,87 Z" fill="{d}"/>',
      f'    <path d="M114.5,70 C108,69 101,71 97,74 C101,77 108,77 114,76 Z" fill="{d}"/>',
      f'    <path d="M113,81 C107,81 102,83 99,86 C103,88 108,88 112,87 Z" fill="{d}"/>',
    ])
  if n == 'green':
    # leopard spots
    return '\n'.join([
      f'    <path d="M24,60 C27,56 34,57 35,62 C36,67 31,70 27,69 C23,68 22,63 24,60 Z" fill="{d}"/>',
      f'    <path d="M92,52 C95,49 101,50 102,55 C103,59 99,62 95,61 C91,60 90,55 92,52 Z" fill="{d}"/>',
      f'    <path d="M101,80 C104,78 109,79 109,83 C109,87 105,88 102,87 C99,86 99,82 101,80 Z" fill="{d}"/>',
      f'    <path d="M34,48 C36,46 40,47 40,50 C40,53 37,54 35,53 C33,52 32,50 34,48 Z" fill="{d}"/>',
    ])
  if n == 'blue':
    # a dark patch around the right eye
    return f'    <path d="M70,64 C74,56 90,54 99,60 C107,66 108,80 101,87 C94,93 79,92 73,85 C67,79 66,70 70,64 Z" fill="{d}"/>'
  if n == 'yellow':
    # a white muzzle
    return f'    <path d="M64,80 C70,76 84,77 86,88 C88,98 78,106 64,103 C50,106 40,98 42,88 C44,77 58,76 64,80 Z" fill="#fff9ea"/>'
  if n == 'purple':
    # a lighter face mask and a curl of fur on the crown
    return '\n'.join([
      f'    <path d="M64,62 C74,60 92,64 96,80 C100,96 84,108 64,108 C44,108 28,96 32,80 C36,64 54,60 64,62 Z" fill="#441c86"/>',
    ])
  return ''

# One bold emblem per colour on the forehead, white with the colour's outline, so the colours
# differ in shape as well as in colour at phone size (drawn at about 10 px on a 48 px tile).
# Shapes are laid out round (64, 51) in the tile's 128 units.
def star_points(cx, cy, outer, inner):
  import math
  pts = []
  for k in range(10):
    r = outer if k % 2 == 0 else inner
    a = math.radians(-90 + 36 * k)
    pts.append('%.1f,%.1f' % (cx + r * math.cos(a), cy + r * math.sin(a)))
  return ' '.join(pts)

EMBLEM = {
  'red': ('heart', [('path', 'd="M64,64 C56,58 49,53 49,46 C49,41 53,37.5 57.5,37.5 C60.5,37.5 62.8,39.3 64,41.8 '
                             'C65.2,39.3 67.5,37.5 70.5,37.5 C75,37.5 79,41 79,46 C79,53 72,58 64,64 Z"')]),
  'yellow': ('star', [('polygon', 'points="' + star_points(64, 52, 15.5, 7) + '"')]),
  'green': ('clover', [('circle', 'cx="64" cy="44" r="7"'), ('circle', 'cx="56.5" cy="56" r="7"'),
                       ('circle', 'cx="71.5" cy="56" r="7"')]),
  'blue': ('moon', [('path', 'd="M67,37 A14,14 0 1 0 79,58 A11,11 0 0 1 67,37 Z"')]),
  'purple': ('diamond', [('path', 'd="M64,36.5 L78,51 L64,65.5 L50,51 Z"')]),
}

def emblem_shapes(c, fill, stroke_width, extra=''):
  # The outline pass first, then the fill over it, so shapes made of several parts (the clover)
  # read as one outlined silhouette.
  name, shapes = EMBLEM[c['name']]
  s = []
  for tag, attrs in shapes:
    s.append(f'    <{tag} {attrs}{extra} fill="{c["dark"]}" stroke="{c["dark"]}" stroke-width="{stroke_width}" stroke-linejoin="round"/>')
  for tag, attrs in shapes:
    s.append(f'    <{tag} {attrs}{extra} fill="{fill}"/>')
  return '\n'.join(s)

def emblem(c):
  return emblem_shapes(c, '#ffffff', 7)

def crown(c):
  if c['name'] == 'purple':
    return (f'    <path d="M54,40 C52,30 58,24 65,25 C72,26 74,33 69,36 C66,38 62,36 63,33" '
            f'fill="none" stroke="{c["dark"]}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
  return ''

def eye_open(x, y, big=False, ink=INK):
  rx, ry = (9.5, 11) if big else (8, 9.5)
  return '\n'.join([
    # on dark fur the eye gets a ring of the light face colour, or it would vanish
    f'    <ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{INK}"' + ('/>' if ink == INK else f' stroke="{ink}" stroke-width="2.4"/>'),
    f'    <circle cx="{x+3}" cy="{y-4}" r="{3.6 if big else 3}" fill="#ffffff"/>',
    f'    <circle cx="{x-3}" cy="{y+4}" r="1.6" fill="#ffffff"/>',
  ])

def eye_closed(x, y, ink=INK):  # sleeping: a soft downward curve
  return f'    <path d="M{x-9},{y-1} Q{x},{y+7} {x+9},{y-1}" fill="none" stroke="{ink}" stroke-width="3.6" stroke-linecap="round"/>'

def eye_happy(x, y, ink=INK):  # ^ shape
  return f'    <path d="M{x-9},{y+3} Q{x},{y-8} {x+9},{y+3}" fill="none" stroke="{ink}" stroke-width="3.6" stroke-linecap="round"/>'

def nose(ink=INK):
  return f'    <path d="M58.5,84 Q64,81.5 69.5,84 Q68,89 64,90.5 Q60,89 58.5,84 Z" fill="{PINK}" stroke="{ink}" stroke-width="1.5" stroke-linejoin="round"/>'

def mouth_w(ink=INK):
  return f'    <path d="M55,92 Q59.5,97.5 64,91.5 Q68.5,97.5 73,92" fill="none" stroke="{ink}" stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round"/>'

def mouth_small(ink=INK):
  return f'    <path d="M59,93 Q61.5,96 64,93 Q66.5,96 69,93" fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'

def mouth_o(ink=INK):
  return '\n'.join([
    f'    <ellipse cx="64" cy="98" rx="5.5" ry="6.5" fill="{INK}"' + ('/>' if ink == INK else f' stroke="{ink}" stroke-width="2"/>'),
    f'    <ellipse cx="64" cy="101" rx="3.4" ry="2.6" fill="{PINK}"/>',
  ])

def mouth_open_smile(ink=INK):
  return '\n'.join([
    f'    <path d="M55,92 Q64,93 73,92 Q71,104 64,104 Q57,104 55,92 Z" fill="{INK}" stroke="{ink}" stroke-width="2" stroke-linejoin="round"/>',
    f'    <path d="M59,100 Q64,96 69,100 Q67,103.5 64,103.5 Q61,103.5 59,100 Z" fill="{PINK}"/>',
  ])

def mouth_tongue(ink=INK):
  return '\n'.join([
    f'    <path d="M59.5,94 L59.5,100 Q59.5,106 64,106 Q68.5,106 68.5,100 L68.5,94 Z" fill="#ff6f8e" stroke="{ink}" stroke-width="2.2" stroke-linejoin="round"/>',
    f'    <path d="M64,96 L64,101" stroke="#d94a6c" stroke-width="1.8" stroke-linecap="round"/>',
    mouth_w(ink),
  ])

def blush(strong=False):
  o = '0.55' if strong else '0.4'
  return '\n'.join([
    f'    <ellipse cx="31" cy="91" rx="7.5" ry="4.5" fill="{PINK}" fill-opacity="{o}"/>',
    f'    <ellipse cx="97" cy="91" rx="7.5" ry="4.5" fill="{PINK}" fill-opacity="{o}"/>',
  ])

def whiskers(c):
  col = c['dark']
  lines = [('20,86', '7,82'), ('20,92', '6,94'), ('108,86', '121,82'), ('108,92', '122,94')]
  return '\n'.join(f'    <path d="M{a} L{b}" stroke="{col}" stroke-width="2.2" stroke-linecap="round" stroke-opacity="0.55"/>' for a, b in lines)

def bubble():
  return '\n'.join([
    f'    <circle cx="76" cy="94" r="7" fill="#d8f3ff" fill-opacity="0.85" stroke="#7cc4ea" stroke-width="1.8"/>',
    f'    <circle cx="73.5" cy="91.5" r="2" fill="#ffffff"/>',
  ])

def brows_up(c, ink=INK):
  return '\n'.join([
    f'    <path d="M36,60 Q43,56 50,59" fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round"/>',
    f'    <path d="M78,59 Q85,56 92,60" fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round"/>',
  ])

MARK = {'red': 'cheek stripes', 'yellow': 'white muzzle', 'green': 'leopard spots', 'blue': 'dark eye patch', 'purple': 'light face mask and crown curl'}
VARIANTS = ['happy', 'sleepy', 'surprised', 'wink', 'tongue']
LX, RX, EY = 44, 84, 76

def face(c, v):
  k = c.get('ink', INK)
  s = []
  if v == 'happy':
    s += [eye_open(LX, EY, ink=k), eye_open(RX, EY, ink=k), blush(), nose(ink=k), mouth_w(ink=k)]
  elif v == 'sleepy':
    s += [eye_closed(LX, EY, ink=k), eye_closed(RX, EY, ink=k), blush(), nose(ink=k), mouth_small(ink=k), bubble()]
  elif v == 'surprised':
    s += [brows_up(c, ink=k), eye_open(LX, EY - 1, True, ink=k), eye_open(RX, EY - 1, True, ink=k), blush(), nose(ink=k), mouth_o(ink=k)]
  elif v == 'wink':
    s += [eye_open(LX, EY, ink=k), eye_happy(RX, EY, ink=k), blush(True), nose(ink=k), mouth_open_smile(ink=k)]
  elif v == 'tongue':
    s += [eye_happy(LX, EY, ink=k), eye_happy(RX, EY, ink=k), blush(True), nose(ink=k), mouth_tongue(ink=k)]
  return '\n'.join(s)

EAR_KIND = {'red': 'pointed', 'yellow': 'folded', 'green': 'tall', 'blue': 'pointed', 'purple': 'round'}

def paws(c):
  s = []
  for x in (44, 84):
    s.append(f'    <ellipse cx="{x}" cy="113" rx="12" ry="8.5" fill="url(#fur)" stroke="{c["dark"]}" stroke-width="3.5"/>')
    s.append(f'    <path d="M{x-4},108.5 L{x-4},112 M{x+4},108.5 L{x+4},112" stroke="{c["dark"]}" stroke-width="2" stroke-linecap="round"/>')
  return '\n'.join(s)

def cat(c, vi):
  v = VARIANTS[vi]
  head = HEAD_FLUFFY if c['name'] == 'purple' else HEAD
  parts = [
    f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">',
    f'  <!-- {c["name"]} cat, {v}: tile, ears, head, marking, face, paws -->',
    '  <defs>',
    f'    <linearGradient id="tile" x1="0%" y1="0%" x2="0%" y2="100%">',
    f'      <stop offset="0" stop-color="{c["t1"]}"/>',
    f'      <stop offset="1" stop-color="{c["t2"]}"/>',
    '    </linearGradient>',
    f'    <linearGradient id="fur" x1="0%" y1="0%" x2="0%" y2="100%">',
    f'      <stop offset="0" stop-color="{c["light"]}"/>',
    f'      <stop offset="0.55" stop-color="{c["base"]}"/>',
    f'      <stop offset="1" stop-color="{c["base"]}"/>',
    '    </linearGradient>',
    '  </defs>',
    f'  <rect x="3" y="3" width="122" height="122" rx="26" fill="url(#tile)" stroke="{c["rim"]}" stroke-width="3"/>',
    '  <g>',
    f'    <!-- ears: {EAR_KIND[c["name"]]} -->',
    ears(c, EAR_KIND[c['name']]),
    '    <!-- head -->',
    f'    <path d="{head}" fill="url(#fur)" stroke="{c["dark"]}" stroke-width="4" stroke-linejoin="round"/>',
    f'    <!-- marking: {MARK[c["name"]]} -->',
    markings(c),
    crown(c),
    f'    <!-- emblem: {EMBLEM[c["name"]][0]} -->',
    emblem(c),
    f'    <ellipse cx="33" cy="60" rx="8" ry="4.5" transform="rotate(-30 33 60)" fill="#ffffff" fill-opacity="0.4"/>',
    whiskers(c),
    f'    <!-- face: {v} -->',
    face(c, v),
    '    <!-- paws -->',
    paws(c),
    '  </g>',
    '</svg>',
  ]
  return '\n'.join(p for p in parts if p) + '\n'

def explosion(c):
  # The pop particle: the colour's emblem, big, in its fur gradient, in a soft glow with two sparks.
  name = EMBLEM[c['name']][0]
  place = ' transform="translate(32 32) scale(1.55) translate(-64 -51)"'
  body = emblem_shapes(c, 'url(#body)', 4, place)
  parts = [
    '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
    '  <defs>',
    '    <radialGradient id="glow" cx="50%" cy="50%" r="50%">',
    f'      <stop offset="0" stop-color="{c["light"]}" stop-opacity="0.9"/>',
    f'      <stop offset="1" stop-color="{c["base"]}" stop-opacity="0"/>',
    '    </radialGradient>',
    '    <linearGradient id="body" x1="0%" y1="0%" x2="0%" y2="100%">',
    f'      <stop offset="0" stop-color="{c["light"]}"/>',
    f'      <stop offset="1" stop-color="{c["base"]}"/>',
    '    </linearGradient>',
    '  </defs>',
    f'  <!-- {c["name"]} pop particle: a chubby {name} in a soft glow, with two sparks -->',
    '  <circle cx="32" cy="32" r="30" fill="url(#glow)"/>',
    body,
    '  <path d="M23,23 Q26,19 31,18" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-opacity="0.85"/>',
    f'  <path d="M53,8 Q54,13 58,14 Q54,15 53,20 Q52,15 48,14 Q52,13 53,8 Z" fill="#ffffff" stroke="{c["dark"]}" stroke-width="1.2" stroke-linejoin="round"/>',
    f'  <circle cx="10" cy="52" r="3" fill="{c["base"]}" stroke="{c["dark"]}" stroke-width="1.2"/>',
    '</svg>',
  ]
  return '\n'.join(parts) + '\n'

for c in COLOURS:
  for vi in range(5):
    with open(os.path.join(OUT, f'cat_{c["name"]}_{vi}.svg'), 'w') as f:
      f.write(cat(c, vi))
  with open(os.path.join(OUT, f'explosion_{c["name"]}.svg'), 'w') as f:
    f.write(explosion(c))
print('ok')
