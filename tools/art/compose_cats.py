# Composes the 25 cat tiles (a shared head, per-colour markings, per-variant faces) so the cats
# stay consistent: edit here, then run `python3 tools/art/compose_cats.py assets/sprites` and
# check the result with tundrel_contact_sheet. The SVG files it writes are what the game ships.
import os, sys
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'sprites')

INK = '#3b2a3f'
PINK = '#ff7f98'

COLOURS = [
  # name, base, light, dark(outline), deep(markings), tint top, tint bottom, rim, inner ear
  dict(name='red',    base='#ff5e62', light='#ff9b8f', dark='#b8323d', deep='#a82a3c', t1='#fff0ec', t2='#ffd6cf', rim='#ffa89f', ear='#ffc2c6'),
  dict(name='yellow', base='#ffc83a', light='#ffe487', dark='#c08210', deep='#e2a01d', t1='#fffbe6', t2='#ffeeb3', rim='#ffd66e', ear='#ffd9c2'),
  dict(name='green',  base='#5ed88a', light='#a2f0bb', dark='#1f8046', deep='#1a6b3b', t1='#effcf2', t2='#cdf3d9', rim='#8fdfaa', ear='#ffc9cf'),
  dict(name='blue',   base='#3a86ea', light='#86bdff', dark='#1d4f9e', deep='#1d4f9e', t1='#eef5ff', t2='#cfe2ff', rim='#93bff4', ear='#ffc4d2'),
  dict(name='purple', base='#9a63e0', light='#c9a6ff', dark='#5c2f9e', deep='#6f3cb8', t1='#f6efff', t2='#e2d0ff', rim='#c3a1f0', ear='#ffc6e0'),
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
    # tabby stripes: three on the forehead, two on each cheek
    return '\n'.join([
      f'    <path d="M64,37 C59,43 59,51 64,58 C69,51 69,43 64,37 Z" fill="{d}"/>',
      f'    <path d="M47,40 C43,45 44,52 49,56 C53,51 54,45 52,39 Z" fill="{d}"/>',
      f'    <path d="M81,40 C85,45 84,52 79,56 C75,51 74,45 76,39 Z" fill="{d}"/>',
      f'    <path d="M13.5,70 C20,69 27,71 31,74 C27,77 20,77 14,76 Z" fill="{d}"/>',
      f'    <path d="M15,81 C21,81 26,83 29,86 C25,88 20,88 16,87 Z" fill="{d}"/>',
      f'    <path d="M114.5,70 C108,69 101,71 97,74 C101,77 108,77 114,76 Z" fill="{d}"/>',
      f'    <path d="M113,81 C107,81 102,83 99,86 C103,88 108,88 112,87 Z" fill="{d}"/>',
    ])
  if n == 'green':
    # leopard spots
    return '\n'.join([
      f'    <path d="M58,44 C60,39 69,39 71,44 C73,50 67,55 63,54 C58,53 56,48 58,44 Z" fill="{d}"/>',
      f'    <path d="M24,60 C27,56 34,57 35,62 C36,67 31,70 27,69 C23,68 22,63 24,60 Z" fill="{d}"/>',
      f'    <path d="M92,52 C95,49 101,50 102,55 C103,59 99,62 95,61 C91,60 90,55 92,52 Z" fill="{d}"/>',
      f'    <path d="M101,80 C104,78 109,79 109,83 C109,87 105,88 102,87 C99,86 99,82 101,80 Z" fill="{d}"/>',
      f'    <path d="M40,46 C42,44 46,45 46,48 C46,51 43,52 41,51 C39,50 38,48 40,46 Z" fill="{d}"/>',
    ])
  if n == 'blue':
    # a white patch around the right eye
    return f'    <path d="M70,64 C74,56 90,54 99,60 C107,66 108,80 101,87 C94,93 79,92 73,85 C67,79 66,70 70,64 Z" fill="#f4f8ff"/>'
  if n == 'yellow':
    # a white muzzle
    return f'    <path d="M64,80 C70,76 84,77 86,88 C88,98 78,106 64,103 C50,106 40,98 42,88 C44,77 58,76 64,80 Z" fill="#fff9ea"/>'
  if n == 'purple':
    # light face mask and a curl of fur on the crown
    return '\n'.join([
      f'    <path d="M64,62 C74,60 92,64 96,80 C100,96 84,108 64,108 C44,108 28,96 32,80 C36,64 54,60 64,62 Z" fill="#eadcff"/>',
    ])
  return ''

def crown(c):
  if c['name'] == 'purple':
    return (f'    <path d="M54,40 C52,30 58,24 65,25 C72,26 74,33 69,36 C66,38 62,36 63,33" '
            f'fill="none" stroke="{c["dark"]}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
  return ''

def eye_open(x, y, big=False):
  rx, ry = (9.5, 11) if big else (8, 9.5)
  return '\n'.join([
    f'    <ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{INK}"/>',
    f'    <circle cx="{x+3}" cy="{y-4}" r="{3.6 if big else 3}" fill="#ffffff"/>',
    f'    <circle cx="{x-3}" cy="{y+4}" r="1.6" fill="#ffffff"/>',
  ])

def eye_closed(x, y):  # sleeping: a soft downward curve
  return f'    <path d="M{x-9},{y-1} Q{x},{y+7} {x+9},{y-1}" fill="none" stroke="{INK}" stroke-width="3.6" stroke-linecap="round"/>'

def eye_happy(x, y):  # ^ shape
  return f'    <path d="M{x-9},{y+3} Q{x},{y-8} {x+9},{y+3}" fill="none" stroke="{INK}" stroke-width="3.6" stroke-linecap="round"/>'

def nose():
  return f'    <path d="M58.5,84 Q64,81.5 69.5,84 Q68,89 64,90.5 Q60,89 58.5,84 Z" fill="{PINK}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'

def mouth_w():
  return f'    <path d="M55,92 Q59.5,97.5 64,91.5 Q68.5,97.5 73,92" fill="none" stroke="{INK}" stroke-width="2.8" stroke-linecap="round" stroke-linejoin="round"/>'

def mouth_small():
  return f'    <path d="M59,93 Q61.5,96 64,93 Q66.5,96 69,93" fill="none" stroke="{INK}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'

def mouth_o():
  return '\n'.join([
    f'    <ellipse cx="64" cy="98" rx="5.5" ry="6.5" fill="{INK}"/>',
    f'    <ellipse cx="64" cy="101" rx="3.4" ry="2.6" fill="{PINK}"/>',
  ])

def mouth_open_smile():
  return '\n'.join([
    f'    <path d="M55,92 Q64,93 73,92 Q71,104 64,104 Q57,104 55,92 Z" fill="{INK}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
    f'    <path d="M59,100 Q64,96 69,100 Q67,103.5 64,103.5 Q61,103.5 59,100 Z" fill="{PINK}"/>',
  ])

def mouth_tongue():
  return '\n'.join([
    f'    <path d="M59.5,94 L59.5,100 Q59.5,106 64,106 Q68.5,106 68.5,100 L68.5,94 Z" fill="#ff6f8e" stroke="{INK}" stroke-width="2.2" stroke-linejoin="round"/>',
    f'    <path d="M64,96 L64,101" stroke="#d94a6c" stroke-width="1.8" stroke-linecap="round"/>',
    mouth_w(),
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

def brows_up(c):
  return '\n'.join([
    f'    <path d="M36,60 Q43,56 50,59" fill="none" stroke="{INK}" stroke-width="2.6" stroke-linecap="round"/>',
    f'    <path d="M78,59 Q85,56 92,60" fill="none" stroke="{INK}" stroke-width="2.6" stroke-linecap="round"/>',
  ])

MARK = {'red': 'tabby stripes', 'yellow': 'white muzzle', 'green': 'leopard spots', 'blue': 'white eye patch', 'purple': 'pale face mask and crown curl'}
VARIANTS = ['happy', 'sleepy', 'surprised', 'wink', 'tongue']
LX, RX, EY = 44, 84, 76

def face(c, v):
  s = []
  if v == 'happy':
    s += [eye_open(LX, EY), eye_open(RX, EY), blush(), nose(), mouth_w()]
  elif v == 'sleepy':
    s += [eye_closed(LX, EY), eye_closed(RX, EY), blush(), nose(), mouth_small(), bubble()]
  elif v == 'surprised':
    s += [brows_up(c), eye_open(LX, EY - 1, True), eye_open(RX, EY - 1, True), blush(), nose(), mouth_o()]
  elif v == 'wink':
    s += [eye_open(LX, EY), eye_happy(RX, EY), blush(True), nose(), mouth_open_smile()]
  elif v == 'tongue':
    s += [eye_happy(LX, EY), eye_happy(RX, EY), blush(True), nose(), mouth_tongue()]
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
    f'    <ellipse cx="46" cy="50" rx="14" ry="5.5" transform="rotate(-16 46 50)" fill="#ffffff" fill-opacity="0.4"/>',
    whiskers(c),
    f'    <!-- face: {v} -->',
    face(c, v),
    '    <!-- paws -->',
    paws(c),
    '  </g>',
    '</svg>',
  ]
  return '\n'.join(p for p in parts if p) + '\n'

for c in COLOURS:
  for vi in range(5):
    with open(os.path.join(OUT, f'cat_{c["name"]}_{vi}.svg'), 'w') as f:
      f.write(cat(c, vi))
print('ok')
