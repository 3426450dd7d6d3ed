"""Every map coordinate the game's code relies on, written down once so the map
check can hold the compiled maps against them. Cells are (x, y) map cells.

The game code (map loading, exits, events, scenes) hard-codes these; the maps
must put the right kind of tile under each of them.
"""

def cell(view, hero):
    """Map cell of the hero for a view origin and a hero view cell."""
    return (view[0] + 1 + hero[0], view[1] + 1 + hero[1])


# Map number -> compiled file.
FILE_OF_MAP = {0: 'field.map', 1: 'siro.map', 2: 'town.map', 3: 'town.map', 4: 'town.map',
               5: 'town.map', 6: 'cave.map', 7: 'cave.map', 8: 'mori.map', 9: 'cave2.map',
               10: 'mori.map', 11: 'mori.map', 12: 'siro2.map'}

# Where the hero stands after LoadMap (default entries and the scene cases):
# (map, label, hero cell). All must be walkable, and the default entries are
# the starting points of the reachability check.
ENTRIES = [
    (1, 'default', cell((3, 35), (4, 8))),
    (2, 'default', cell((3, 9), (4, 8))),
    (3, 'default', cell((17, 2), (0, 5))),
    (4, 'default', cell((21, 26), (4, 8))),
    (5, 'default', cell((0, 26), (0, 5))),
    (6, 'default', cell((26, 26), (7, 8))),
    (7, 'default', cell((-1, -1), (3, 2))),
    (8, 'default', cell((49, 1), (4, 8))),          # our own choice for map 8
    (9, 'default', cell((-1, 35), (4, 8))),
    (10, 'from the overworld', cell((-1, 26), (4, 8))),
    (10, 'from the village', cell((26, -1), (8, 4))),
    (12, 'default', cell((3, 34), (4, 8))),
]
SCENE_CELLS = [
    (1, 'opening and farewell, hero walks from here', cell((21, 26), (4, 10))),
    (1, 'opening, hero stops', cell((21, 26), (4, 5))),
    (1, 'final victory without rescue', cell((3, 28), (4, 9))),
    (1, 'rock push spot', cell((35, 2), (4, 5))),
    (1, 'balcony, hero', cell((35, 35), (4, 7))),
    (1, 'balcony, hero walks up to', cell((35, 35), (4, 4))),
    (1, 'rescue return', cell((25, 17), (3, 4))),
    (1, 'map 21 scene', cell((25, 18), (2, 4))),
    (1, 'abduction end', cell((18, 17), (4, 4))),
    (6, 'cave boss place', cell((-2, 2), (4, 5))),
    (6, 'hero walks down from the boss', (3, 11)),
    (6, 'second spot', (3, 25)),
    (6, 'second spot, stepping aside', (4, 25)),
    (9, 'ice rod spot', (3, 25)),
    (12, 'final victory', cell((3, 0), (4, 4))),
    (12, 'final victory walk', (8, 6)),
    (12, 'after the duel', cell((-1, 44), (4, 4))),
    (12, 'captivity / rescue', cell((8, 53), (4, 3))),
    (12, 'captivity, walks to', cell((8, 53), (4, 4))),
    (12, 'rescue landing', (13, 62)),
    (12, 'warp from (43,25)', cell((35, 44), (4, 5))),
    (12, 'warp from (19,4)', cell((8, 44), (4, 4))),
    (12, 'warp inside view (8,44)', cell((26, 44), (4, 6))),
    (12, 'other warps', cell((25, 34), (4, 4))),
    (12, 'ending spot', (8, 29)),
]

# Overworld arrival cell for each previous map (view + (5, 5)).
FIELD_ARRIVALS = {1: (4, 40), 2: (13, 4), 3: (67, 5), 4: (73, 19), 5: (55, 33), 6: (40, 5),
                  7: (55, 3), 8: (75, 6), 9: (86, 31), 10: (56, 34), 12: (94, 6)}
# Overworld exits: cell -> map loaded (by tile value or by the exit table).
FIELD_EXITS = [
    ((13, 4), 73, 2), ((67, 5), 73, 3), ((55, 33), 73, 5),
    ((40, 4), None, 6), ((41, 4), None, 6), ((55, 2), None, 7), ((56, 2), None, 7),
    ((75, 6), None, 8), ((76, 6), None, 8), ((86, 30), None, 9), ((87, 30), None, 9),
]
# Tiles that load a map wherever they are stepped on.
TILE_LOADS = {74: 4, 78: 12, 79: 10, 83: 1}
# Tile 73 loads a map only at these overworld cells; elsewhere it must not occur.
TILE73_CELLS = {(13, 4): 2, (67, 5): 3, (55, 33): 5}

# The exits inside every map come from the game's own exit table
# (field/exit_rows.inc, read by exit_table.py); only the cells that the story
# turns into exits later are written down here: (cell, tile, the guardian
# whose defeat writes it).
LATE_TILES = {12: [((4, 47), 84, 2)]}   # the duel opens the villain's passage (flag 23)

# The cave's beast stands in the gap of a rock wall across his lair; beaten, he
# lies on the same cell. His defeat (flag 16) turns the boulder beside him into
# walkable rubble: (cell, tile the map loader writes).
CAVE_BEAST = (3, 7)
CAVE_BEAST_WAY = ((4, 7), 24)
CAVE_MOUTHS = {'west': (34, 36), 'east': (3, 1)}

# Town rooms: fixed cameras, arrival cells inside.
TOWN_DOORS_CLOSABLE = {2: (13, 5), 3: (22, 14)}

# Warp cells of map 12 and where they lead.
WARPS = {(43, 25): (40, 50), (19, 4): (13, 49)}
WARP_OTHER_IN_R = (31, 51)      # a warp seen with the view at (8, 44)
WARP_OTHER = (30, 39)
R_VIEW_CELLS = [(x, y) for x in range(9, 18) for y in range(45, 54)]

# Chests: (map, x, y).
CHESTS = [(1, 30, 1), (1, 31, 1), (1, 32, 1), (1, 33, 1),
          (6, 16, 2), (6, 18, 15), (6, 24, 12),
          (9, 5, 4), (9, 16, 40), (9, 31, 37), (9, 40, 37), (9, 22, 37),
          (12, 38, 51), (12, 40, 51), (12, 42, 51)]
CHEST_COUNT = {'siro.map': 4, 'cave2.map': 5, 'siro2.map': 3}   # the quiz's true answers

# People: (map, object, x, y, set). Sets name the placements that exist together:
# 'all' and 'both' always; on the castle 'early' before the cave's beast falls
# and 'late' after it, 'rescued' once the hero has brought the princess home,
# 'cleared' in the hero's game after a cleared one; 'hero' and 'princess' by who
# is played; 'guardian' until that guardian is beaten.

PEOPLE = [
    (1, 1, 8, 5, 'early'), (1, 2, 6, 20, 'early'), (1, 3, 10, 20, 'early'), (1, 6, 20, 4, 'early'),
    (1, 7, 30, 5, 'early'), (1, 15, 24, 35, 'early'), (1, 16, 28, 35, 'early'), (1, 8, 21, 10, 'early'),
    (1, 20, 25, 29, 'early'), (1, 4, 6, 31, 'early'), (1, 5, 10, 31, 'early'),
    (1, 9, 30, 8, 'late'), (1, 10, 33, 8, 'late'), (1, 11, 19, 14, 'late'), (1, 12, 22, 14, 'late'),
    (1, 13, 30, 14, 'late'), (1, 14, 33, 14, 'late'), (1, 15, 19, 8, 'late'), (1, 16, 22, 8, 'late'),
    (1, 8, 22, 22, 'late'), (1, 20, 24, 22, 'late'), (1, 1, 28, 22, 'rescued'), (1, 21, 29, 22, 'princess'),
    (1, 22, 4, 41, 'cleared'), (1, 23, 10, 45, 'both'),
    (2, 1, 4, 41, 'all'), (2, 2, 13, 41, 'all'), (2, 3, 24, 40, 'all'), (2, 4, 4, 40, 'all'),
    (2, 5, 13, 40, 'all'), (2, 6, 24, 39, 'all'), (2, 7, 6, 16, 'all'), (2, 8, 9, 6, 'all'),
    (2, 9, 5, 6, 'all'), (2, 10, 12, 6, 'all'), (2, 11, 10, 11, 'all'), (2, 15, 31, 40, 'all'),
    (3, 1, 4, 41, 'all'), (3, 2, 13, 41, 'all'), (3, 3, 24, 40, 'all'), (3, 4, 4, 40, 'all'),
    (3, 5, 13, 40, 'all'), (3, 6, 24, 39, 'all'), (3, 7, 20, 6, 'all'), (3, 8, 34, 3, 'all'),
    (3, 9, 29, 2, 'all'), (3, 10, 33, 6, 'all'), (3, 11, 22, 10, 'all'), (3, 12, 34, 15, 'all'),
    (3, 15, 31, 40, 'all'),
    (4, 1, 4, 41, 'all'), (4, 2, 13, 41, 'all'), (4, 3, 24, 40, 'all'), (4, 4, 4, 40, 'all'),
    (4, 5, 13, 40, 'all'), (4, 6, 24, 39, 'all'), (4, 7, 24, 34, 'all'), (4, 8, 30, 22, 'all'),
    (4, 9, 25, 28, 'all'), (4, 10, 33, 28, 'all'), (4, 11, 21, 26, 'all'), (4, 12, 31, 39, 'all'),
    (5, 1, 4, 41, 'all'), (5, 2, 13, 41, 'all'), (5, 3, 24, 40, 'all'), (5, 4, 4, 40, 'all'),
    (5, 5, 13, 40, 'all'), (5, 6, 24, 39, 'all'), (5, 7, 3, 30, 'all'), (5, 9, 13, 22, 'all'),
    (5, 10, 12, 34, 'all'), (5, 11, 14, 34, 'all'), (5, 12, 16, 34, 'all'), (5, 13, 2, 22, 'all'),
    (5, 14, 4, 22, 'all'), (5, 15, 31, 40, 'all'), (5, 20, 5, 24, 'all'),
    (5, 16, 11, 24, 'hero'), (5, 17, 11, 24, 'princess'), (5, 18, 12, 24, 'princess'),
    (6, 1, 3, 7, 'all'),
    (9, 1, 22, 38, 'guardian'), (9, 2, 31, 38, 'guardian'), (9, 3, 40, 38, 'guardian'),
    (10, 1, 40, 10, 'all'), (10, 2, 3, 24, 'hero'), (10, 3, 39, 18, 'hero'),
    # (the forest maze only leads east: the villager is met on the way in)
    (12, 1, 8, 4, 'all'), (12, 2, 4, 48, 'guardian'), (12, 4, 13, 47, 'guardian'),
    (12, 5, 22, 4, 'guardian'), (12, 6, 40, 4, 'guardian'), (12, 7, 31, 5, 'guardian'),
    (12, 10, 2, 50, 'princess'),
]
# Shopkeepers stand on counters (tile 138 or 139).
COUNTER_PEOPLE = [(m, o) for m in (2, 3, 4, 5) for o in (1, 2, 3)]
# The stages of the story at which people speak, with the sets placed then.
# Everyone placed at a stage has lines then (the game has a line for every
# person it places), so each must be reached at that stage.
STAGES = {
    'early': ('all', 'both', 'early', 'hero', 'cleared', 'guardian'),
    'abducted': ('all', 'both', 'late', 'hero', 'cleared', 'guardian'),
    'rescued': ('all', 'both', 'late', 'rescued', 'hero', 'cleared', 'guardian'),
    'princess': ('all', 'both', 'late', 'princess', 'guardian'),
}
# People placed where a player can never stand beside them: (map, object) and
# why. Nobody else may be missing from a walk.
UNREACHED_PEOPLE = {
    (10, 1): 'stands beyond the village exit of the forest, never on screen',
    (10, 3): 'stands beyond the village exit of the forest, never on screen',
}
UNREACHED_EXITS = {
    ('field.map', (55, 33)): 'the village in the forest is seen from outside but reached only through the forest',
}

# Ruins: the ice path.
ICE_ROD_CELL = (3, 25)
ICE_PATH = [(x, 25) for x in range(4, 12)]
# Forest corner walk and columns.
FOREST_CORNERS = [(29, 11), (33, 11), (33, 24), (29, 24)]
FOREST_COLUMNS = [-1, 8, 17, 26]       # view x of the four columns
# Map 12: loop corridor checked at row 11 for x 30..32 (mode 2).
LOOP_CELLS = [(30, 11), (31, 11), (32, 11)]
# Until both guardians of the loop (objects 5 and 6) fall, walking up onto a
# loop cell sends the hero back down the corridor.
LOOP_GUARDIANS = (5, 6)
SCENE_TILE_58 = (8, 7)
# Castle: the gate cells the ending turns into 5, 15, 25.
GATE_CELLS = [(7, 45), (8, 45), (9, 45)]
