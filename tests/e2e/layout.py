"""The seven windows as the end-to-end tests see them: captions, client
sizes and the places of the controls they click or look at, in client
pixels at 96 dpi, as the windows' layouts fix them."""

SPLASH, CONFIRM, ALERT = "Bienvenue à Quarvel", "Confirmation", "Alerte !"
WINNER, DRAW, CONTACT = "Félicitations..", "Egalité..", "Contact.."
# Every window but the board, whose caption scrolls, goes by its caption.
CAPTIONS = (SPLASH, CONFIRM, ALERT, WINNER, DRAW, CONTACT)
BOARD = "board"


def form_of(title):
    """The window a title belongs to: its caption, or the board."""
    return title if title in CAPTIONS else BOARD


CLIENT_SIZES = {SPLASH: (561, 265), BOARD: (745, 489), CONFIRM: (278, 98),
                ALERT: (224, 147), WINNER: (357, 192), DRAW: (334, 166), CONTACT: (454, 239)}

RED, YELLOW, WHITE, LIME = (255, 0, 0), (255, 255, 0), (255, 255, 255), (0, 255, 0)
# How the game names the discs' colours.
COLOUR_WORDS = {RED: "rouge", YELLOW: "jaune"}

# Splash window (Form1).
PLAY_BUTTON = (192 + 76, 200 + 12)            # Button1 "&Jouer"
QUIT_BUTTON = (384 + 76, 200 + 12)            # Button2 "&Quitter"
GAUGE_BOX = (80, 128, 393, 25)                # Gauge1

# Board window (Form2).
TURN_CENTRE = (528 + 88 + 20, 16 + 16)        # S43 inside Panel1
CLOCK_BOX = (56, 64, 79, 24)                  # tps
CONTACT_BUTTON = (48 + 56, 400 + 16)          # Button2 "&Contact"
# Nothing but the picture, clear of the centred contact window.
BOARD_PICTURE = (100, 250)


def disc_centre(n):
    """Centre of disc Sn; S1 to S7 are the bottom row."""
    column, row = (n - 1) % 7 + 1, (n - 1) // 7 + 1
    return 200 + 40 * (column - 1) + 20, 312 - 40 * (row - 1) + 20


def button_centre(column):
    """Centre of the column button B1 to B7."""
    return 208 + 40 * (column - 1) + 12, 24 + 32


# Quit confirmation (Form3).
YES_BUTTON_CENTRE = (32 + 37, 64 + 12)        # Button1 "&Oui"
QUESTION_BOX = (64, 24, 142, 13)              # Label1

# Winner window (Form5) and draw window (Form6).
WINNER_DISC_CENTRE = (160 + 16, 64 + 16)      # S
DRAW_DISC_CENTRES = ((80 + 20, 24 + 24), (216 + 20, 24 + 24))  # Shape1, Shape2
