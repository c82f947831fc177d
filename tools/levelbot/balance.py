#!/usr/bin/env python3
"""The balance of the campaign, from the level bot's runs (levelbot --runs FILE).

  balance.py limits RUNS.csv...            sets each match-three level's move limit and stars in
                                           content-src/levels from runs at difficulty 3 (no limit)
  balance.py report OUT_DIR RUNS.csv...    writes OUT_DIR/balance.md (tables per map page and per
                                           level) and OUT_DIR/balance.svg (the curve per level)

Three players bound and model the people who play: `greedy` (goal-aware: the best move it can see
for the goals, a strong player), `casual` (sees some of the matches and usually takes a good one of
those, as people do; calibrated on a person's play, see README.md) and `random` (any legal move, the
weakest bound).

How the limits are chosen, per level on map page P (12 levels a page):
  - the casual player's moves to win (half a log-normal curve through their quartiles, half the runs
    themselves) give the limit at which it wins its page's share: 95 % on page 1 falling evenly to
    65 % on page 8, the rounding carried from level to level within a page; zombie levels (their runs
    given among RUNS.csv) count in the page as measured;
  - at relaxed pace (RELAXED_MOVES_FACTOR more moves, read from the game's src/player/profile.h) the
    last page stays above 80 %: where it would not, its shares are raised alike;
  - a level that teaches a new thing (its source starts with "# Teaches") keeps a generous floor: the
    casual player's 95th percentile plus three moves;
  - the limit never drops below the goal-aware player's 90th percentile plus two, and never exceeds
    MOST_MOVES (the compiler's cap): a counter that starts higher reads as no limit;
  - three stars where about half the goal-aware player's wins earn them (six in ten on page 1), two
    stars where about half the casual player's wins do, one star for any win (the two-star mark stays below the limit).
The report counts a run as won at a pace when it won within the limit in force there: the bot plays
the same moves whatever the limit.
"""
import csv
import math
import os
import re
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
SOURCES = os.path.join(ROOT, "content-src", "levels")
PAGES = 8
MARGIN = 2
MOST_MOVES = 60       # the compiler's cap for a match-three limit
LEAST_MOVES = 8
RELAXED_PAGE_8 = 0.82  # the casual player's share of the last page at relaxed pace: above 80 %, with a margin
MOST_MAKE_UP = 0.08   # how far above its page's share a level's limit may go to make up for another
TEACHING_EXTRA = 3     # moves above the casual player's 95th percentile on a level that teaches
POLICIES = ["greedy", "casual", "random", "lookahead", "nobomb", "ask"]
# A person's pace, for the minutes an attempt takes: the game's own animations as the bot measured
# them, plus the time a person spends looking for the move (an estimate of a relaxed player's pace).
PERSON_SECONDS_TO_FIND_A_MOVE = 3.0
FRAMES_PER_SECOND = 50


def relaxed_factor():
    """The relaxed pace's factor, as the game defines it (one place: src/player/profile.h)."""
    with open(os.path.join(ROOT, "src", "player", "profile.h")) as f:
        m = re.search(r"constexpr\s+double\s+RELAXED_MOVES_FACTOR\s*=\s*([0-9.]+)\s*;", f.read())
    if not m:
        sys.exit("balance.py: RELAXED_MOVES_FACTOR not found in src/player/profile.h")
    return float(m.group(1))


RELAXED = relaxed_factor()


def page_of(level):
    return (level - 1) // 12 + 1


def page_levels(page):
    return range(12 * page - 11, 12 * page + 1)


def casual_target(page):
    # 95 % on the first page to 65 % on the last, in even steps.
    return 0.95 - (page - 1) * (0.30 / (PAGES - 1))


def read_rows(paths):
    rows = []
    for path in paths:
        with open(path) as f:
            rows += list(csv.DictReader(f))
    return rows


def quantile(values, q):
    v = sorted(values)
    if not v:
        return math.inf
    pos = q * (len(v) - 1)
    lo, hi = math.floor(pos), math.ceil(pos)
    if math.isinf(v[hi]) or math.isinf(v[lo]):
        return v[hi] if not math.isinf(v[hi]) else math.inf
    return v[lo] + (v[hi] - v[lo]) * (pos - lo)


def source_path(level):
    return os.path.join(SOURCES, "%03d.level" % level)


def read_source(level):
    with open(source_path(level)) as f:
        text = f.read()
    mode = re.search(r"^mode\s+(\S+)", text, re.M).group(1)
    moves = re.search(r"^moves\s+(\d+)", text, re.M)
    stars = re.search(r"^stars\s+(\d+)\s+(\d+)", text, re.M)
    return text, mode, int(moves.group(1)) if moves else 0, (int(stars.group(1)), int(stars.group(2))) if stars else (0, 0)


def at_pace(limit, stars, pace):
    """The move limit and the three- and two-star marks in force at a pace, as the game sets them."""
    if pace != 2:
        return limit, stars[0], stars[1]
    return int(limit * RELAXED), int(stars[0] * RELAXED), int(stars[1] * RELAXED)


def is_teaching(text):
    return text.lstrip().startswith("# Teaches")


def moves_model(r):
    """A player's moves to win a level, as a log-normal fitted to the quartiles of its runs. Limits
    picked straight from a few sampled runs follow their noise; a smooth curve through the quartiles
    does not."""
    q25, q50, q75 = quantile(r, 0.25), quantile(r, 0.5), quantile(r, 0.75)
    if math.isinf(q50) or q25 <= 0:
        return None
    if not math.isinf(q75) and q75 > q25:
        sigma = (math.log(q75) - math.log(q25)) / 1.349
    else:
        sigma = (math.log(q50) - math.log(q25)) / 0.674
    return statistics.NormalDist(math.log(q50), max(sigma, 0.05))


def win_share(model, r, limit):
    # Half the smooth curve, half the runs themselves: the curve irons out the noise, the runs keep
    # what a log-normal misses (a level some boards make nearly unwinnable).
    # A few runs never show a level's tail: ten wins of ten do not mean a sure win. Counting half a
    # loss more than was seen keeps a limit from being set just past the slowest sampled win, which
    # on fresh boards loses far more often than the runs promised.
    sampled = (sum(1 for x in r if x <= limit) + 0.5) / (len(r) + 1)
    if model is None:
        return sampled
    return 0.5 * model.cdf(math.log(max(limit, 1))) + 0.5 * sampled


# ---------------------------------------------------------------------------------------------------
# Fitting
# ---------------------------------------------------------------------------------------------------
def moves_to_win(rows):
    """(level, policy) -> the moves each run at difficulty 3 needed, inf where it did not win; and
    (level, policy) -> the zombie levels' wins at Classic."""
    runs, zombie_wins = {}, {}
    for row in rows:
        level, diff, pol = int(row["level"]), int(row["difficulty"]), row["policy"]
        if diff == 3:
            runs.setdefault((level, pol), []).append(int(row["moves"]) if row["won"] == "1" else math.inf)
        elif diff == 1:
            zombie_wins.setdefault((level, pol), []).append(row["won"] == "1")
    return runs, zombie_wins


def mark_for_share(wins, wanted):
    """The move count at which the share of these wins needing no more comes closest to wanted."""
    return min(range(1, int(max(wins)) + 1), key=lambda m: (abs(sum(1 for x in wins if x <= m) / len(wins) - wanted), m))


def set_limits(paths):
    runs, zombie_wins = moves_to_win(read_rows(paths))
    limits = []
    for page in range(1, PAGES + 1):
        limits += set_page_limits(page, runs, zombie_wins)
    if limits:
        print("mean limit %.1f over %d match-three levels, longest %d" % (sum(limits) / len(limits), len(limits), max(limits)))


def set_page_limits(page, runs, zombie_wins):
    """Sets one page's limits and stars; returns the limits set."""
    zombies, plan = {}, {}
    for level in page_levels(page):
        text, mode, old, old_stars = read_source(level)
        if mode != "match3":
            won = zombie_wins.get((level, "casual"))
            if won:
                zombies[level] = sum(won) / len(won)
                print("level %2d page %d: zombies, the casual player wins %d %%" % (level, page, round(100 * zombies[level])))
            continue
        greedy, casual = runs.get((level, "greedy")), runs.get((level, "casual"))
        if not greedy or not casual:
            continue
        g, c = sorted(greedy), sorted(casual)
        # Nine in ten of the goal-aware player's sampled wins, plus a margin, so that on fresh boards
        # it still wins nearly always.
        floor_moves = quantile(g, 0.9)
        if math.isinf(floor_moves):
            print("level %d: the goal-aware player wins fewer than 9 of 10 runs at any limit" % level)
            finite = [x for x in g if not math.isinf(x)]
            floor_moves = max(finite) if finite else old
        floor = int(math.ceil(floor_moves)) + MARGIN
        teaching = is_teaching(text)
        if teaching:
            floor = max(floor, int(math.ceil(min(quantile(c, 0.95), MOST_MOVES))) + TEACHING_EXTRA)
        plan[level] = dict(g=g, c=c, model=moves_model(c), floor=min(floor, MOST_MOVES), text=text, old=old,
                           old_stars=old_stars, teaching=teaching)

    # Teaching levels and zombie levels are what they are; the page's other levels make up for them,
    # the rounding carried from level to level.
    order = [lv for lv in plan if plan[lv]["teaching"]] + [lv for lv in plan if not plan[lv]["teaching"]]

    def fit(boost):
        target = casual_target(page) + boost
        carry = sum(target - rate for rate in zombies.values())
        relaxed = classic = sum(zombies.values())
        for level in order:
            p = plan[level]
            # A level the casual player cannot win often even at the cap is made up for by its
            # neighbours, but only so far: an easy level stretched to the cap to pay for a hard one
            # would read as no limit at all.
            wanted = min(max(target + carry, 0.05), target + MOST_MAKE_UP, 0.99)
            limit = min(range(LEAST_MOVES, MOST_MOVES + 1), key=lambda m: abs(win_share(p["model"], p["c"], m) - wanted))
            limit = max(LEAST_MOVES, min(max(limit, p["floor"]), MOST_MOVES))
            p["limit"] = limit
            share = win_share(p["model"], p["c"], limit)
            if not p["teaching"]:
                carry += target - share
            classic += share
            relaxed += win_share(p["model"], p["c"], int(limit * RELAXED))
        count = max(1, len(plan) + len(zombies))
        return classic / count, relaxed / count

    boost = 0.0
    while page == PAGES and fit(boost)[1] < RELAXED_PAGE_8 and boost < 0.3:
        boost += 0.01
    classic, relaxed = fit(boost)

    for level in sorted(plan):
        p = plan[level]
        limit, g, c = p["limit"], p["g"], p["c"]
        g_won = [x for x in g if x <= limit] or [limit]
        c_won = [x for x in c if x <= limit] or [limit]
        # Moves are whole numbers and many runs tie on the median: the marks are the move counts at
        # which the share of wins within them comes closest to what is asked, not a rounded median.
        three = mark_for_share(g_won, 0.6 if page == 1 else 0.5)
        two = mark_for_share(c_won, 0.5)
        two = max(three, min(two, limit - 1))
        three = min(three, two)
        text = re.sub(r"^moves\s+\d+.*$", "moves %d" % limit, p["text"], count=1, flags=re.M)
        text = re.sub(r"^stars\s+\d+\s+\d+.*$", "stars %d %d" % (three, two), text, count=1, flags=re.M)
        with open(source_path(level), "w") as f:
            f.write(text)
        print("level %2d page %d: moves %2d -> %2d (casual wins %d %%, %d %% relaxed; greedy's 90th %s), stars %s -> %d %d%s" % (
            level, page, p["old"], limit, round(100 * win_share(p["model"], c, limit)),
            round(100 * win_share(p["model"], c, int(limit * RELAXED))), quantile(g, 0.9), p["old_stars"], three, two,
            " (teaches)" if p["teaching"] else ""))
    print("page %d: the casual player wins %d %% at Classic, %d %% at relaxed pace (shares raised by %d points)" % (
        page, round(100 * classic), round(100 * relaxed), round(100 * boost)))
    return [plan[level]["limit"] for level in plan]


# ---------------------------------------------------------------------------------------------------
# Report
# ---------------------------------------------------------------------------------------------------
def seed_note(raw):
    seeds = sorted({int(r["seed"]) for r in raw})
    if not seeds:
        return "no runs"
    per = {}
    for r in raw:
        key = (r["level"], r["difficulty"], r["policy"])
        per[key] = per.get(key, 0) + 1
    lo, hi = min(per.values()), max(per.values())
    runs = "%d" % lo if lo == hi else "%d to %d" % (lo, hi)
    return "seeds %d..%d, %s runs a level and player" % (seeds[0], seeds[-1], runs)


class Attempt:
    """One run seen at one pace: won within the limit in force there, its stars, the moves it played
    (a loss plays the whole limit), on a loss the moves it needed beyond the limit (None when it did
    not finish within the moves it was given), its frames, moves and coins."""

    def __init__(self, won, stars, played, short, frames, moves, coins):
        self.won, self.stars, self.played, self.short = won, stars, played, short
        self.frames, self.moves, self.coins = frames, moves, coins


def attempts(raw, sources):
    """(level, pace, policy) -> [Attempt]. A match-three run without a limit stands for both paces."""
    per = {}
    for r in raw:
        level, diff, pol = int(r["level"]), int(r["difficulty"]), r["policy"]
        text, mode, limit, stars = sources[level]
        won, moves, frames, coins = r["won"] == "1", int(r["moves"]), int(r["frames"]), int(r["coins"])
        if mode == "match3":
            if diff != 3:
                continue
            for pace in (1, 2):
                most, three, two = at_pace(limit, stars, pace)
                ok = won and moves <= most
                got = 0 if not ok else 3 if moves <= three else 2 if moves <= two else 1
                short = moves - most if won and not ok else None
                per.setdefault((level, pace, pol), []).append(
                    Attempt(ok, got, min(moves, most), short, frames, moves, coins))
        else:
            # Zombie levels do not change with the pace: the runs at Classic stand for both.
            if diff != 1:
                continue
            for pace in (1, 2):
                per.setdefault((level, pace, pol), []).append(
                    Attempt(won, int(r["stars"]) if won else 0, moves, None, frames, moves, coins))
    return per


def share(n, d):
    return "%d %%" % round(100 * n / d) if d else "-"


def minutes_per_attempt(runs, mode):
    """A person's minutes for one attempt: the game's animations for the moves played (as the bot
    measured them) plus the time to find each move; a zombie level's clock as it ran."""
    if not runs:
        return math.nan
    if mode != "match3":
        return statistics.mean(a.frames for a in runs) / FRAMES_PER_SECOND / 60
    frames_per_move = sum(a.frames for a in runs) / max(1, sum(max(a.moves, 1) for a in runs))
    played = statistics.mean(a.played for a in runs)
    return played * (frames_per_move / FRAMES_PER_SECOND + PERSON_SECONDS_TO_FIND_A_MOVE) / 60


def report(out_dir, paths):
    raw = read_rows(paths)
    policies = sorted({r["policy"] for r in raw}, key=POLICIES.index)
    sources = {level: read_source(level) for level in range(1, 101)}
    per = attempts(raw, sources)
    match3 = [lv for lv in range(1, 97) if sources[lv][1] == "match3"]
    zombie = [lv for lv in range(1, 97) if sources[lv][1] != "match3"]
    limits = [sources[lv][2] for lv in match3]
    os.makedirs(out_dir, exist_ok=True)
    lines = ["# Campaign balance", "",
             "Regenerate with `bash tools/levelbot/balance.sh` (see tools/levelbot/README.md).", "",
             "Three players: `greedy` takes the move that does most for the goals (a strong player), `casual`",
             "sees some of the matches and usually takes a good one of those (people as they play; calibrated on",
             "a person's play, see tools/levelbot/README.md), `random` any legal move (the weakest bound).",
             "Match-three levels are played at difficulty 3 (no limit) and a run counts as won at Classic when it",
             "needed no more moves than the level's limit, at Relaxed no more than %g times as many: the bot" % RELAXED,
             "plays the same moves whatever the limit. Zombie levels do not change with the pace; they are played",
             "at Classic. The limits and stars are fitted on other seeds (`balance.py limits`); this report plays",
             "boards the fitting never saw (%s)." % seed_note(raw), "",
             "Move limits: mean %.1f, shortest %d, longest %d over %d match-three levels." % (
                 sum(limits) / len(limits), min(limits), max(limits), len(limits)), "",
             "![win and 3-star rates](balance.svg)", ""]

    lines += ["## Per map page", "",
              "Wins, then of the wins the share with three stars and with at least two. The casual player's",
              "median moves per win against the page's mean limit; on its losses, the median moves it still",
              "needed past the limit (the smaller, the nearer its end a lost level was).", ""]
    for pace, name in ((1, "Classic"), (2, "Relaxed")):
        lines += ["### %s" % name, "",
                  "| player | " + " | ".join("page %d" % p for p in range(1, PAGES + 1)) + " |", "|" + "---|" * (PAGES + 1)]
        for pol in policies:
            cells = []
            for page in range(1, PAGES + 1):
                res = [a for lv in page_levels(page) for a in per.get((lv, pace, pol), [])]
                wins = [a for a in res if a.won]
                if not res:
                    cells.append("-")
                    continue
                cells.append("%s, %s / %s" % (share(len(wins), len(res)), share(sum(a.stars == 3 for a in wins), len(wins)),
                                              share(sum(a.stars >= 2 for a in wins), len(wins))))
            lines.append("| %s win, 3 / 2+ stars | %s |" % (pol, " | ".join(cells)))
        if "casual" in policies:
            cells, shorts = [], []
            for page in range(1, PAGES + 1):
                lv = [l for l in page_levels(page) if sources[l][1] == "match3"]
                won = [a.moves for l in lv for a in per.get((l, pace, "casual"), []) if a.won]
                lost = [a.short for l in lv for a in per.get((l, pace, "casual"), []) if not a.won and a.short is not None]
                most = statistics.mean(at_pace(sources[l][2], sources[l][3], pace)[0] for l in lv)
                cells.append("%s of %.0f" % (round(statistics.median(won)) if won else "-", most))
                shorts.append("%s (%d)" % (round(statistics.median(lost)) if lost else "-", len(lost)))
            lines.append("| casual: median moves of a win, of the mean limit | %s |" % " | ".join(cells))
            lines.append("| casual: moves short on a loss, median (losses) | %s |" % " | ".join(shorts))
        lines.append("")

    if "greedy" in policies:
        # The counter against a strong player: a limit many times what the goal-aware player needs
        # never bites anyone who looks for matches.
        lines += ["### The counter against a strong player (Classic)", "",
                  "| page | mean limit | goal-aware moves per win: median (max) | limit / that median | random player's wins |",
                  "|---|---|---|---|---|"]
        for page in range(1, PAGES + 1):
            lv = [l for l in page_levels(page) if sources[l][1] == "match3"]
            most = statistics.mean(sources[l][2] for l in lv)
            # Every win counts here, within the limit or not (a run past it still says what it needed).
            won = [a.moves for l in lv for a in per.get((l, 1, "greedy"), []) if a.won or a.short is not None]
            rnd = [a for l in lv for a in per.get((l, 1, "random"), [])]
            med = statistics.median(won) if won else 0
            lines.append("| %d | %.0f | %s | %s | %s |" % (
                page, most, "%g (%d)" % (med, max(won)) if won else "-", "%.1f" % (most / med) if med else "-",
                share(sum(a.won for a in rnd), len(rnd)) if rnd else "-"))
        lines.append("")

    head = ["level", "limit", "stars"] + ["%s win / 3 / 2+" % p for p in policies] + [
        "casual median", "casual short on a loss", "minutes an attempt"]
    lines += ["## Per level at Classic", "",
              "Wins of the runs, then the wins with three stars and with at least two. Minutes an attempt: the",
              "casual player's moves (a loss plays the whole limit) at a person's pace, the game's animations as",
              "measured plus %g s to find each move; a zombie level's clock as the casual player ran it." %
              PERSON_SECONDS_TO_FIND_A_MOVE, "",
              "| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for level in range(1, 97):
        text, mode, limit, stars = sources[level]
        cells = []
        for pol in policies:
            v = per.get((level, 1, pol))
            if not v:
                cells.append("-")
                continue
            wins = [a for a in v if a.won]
            cells.append("%d/%d / %d / %d" % (len(wins), len(v), sum(a.stars == 3 for a in wins), sum(a.stars >= 2 for a in wins)))
        cas = per.get((level, 1, "casual"), [])
        won = [a.moves for a in cas if a.won]
        lost = [a.short for a in cas if not a.won and a.short is not None]
        zombie_level = mode != "match3"
        lines.append("| %d%s | %s | %s | %s | %s | %s | %.1f |" % (
            level, " (zombies)" if zombie_level else "", limit or "-", "%d %d" % stars if limit else "-", " | ".join(cells),
            "-" if zombie_level or not won else round(statistics.median(won)),
            "-" if zombie_level or not lost else round(statistics.median(lost)), minutes_per_attempt(cas, mode)))
    if zombie:
        lines += ["", "## Zombie levels", "",
                  "Every player loads the order of a zombie at a human pace (a click about every 0.3 s, a reaction",
                  "before each order, a search per treat that grows with the kinds of treat, now and then a wrong",
                  "treat binned and loaded again); greedy and casual aim at the nearest zombie, random at any.", "",
                  "| level | zombies, treats, orders | warm-up | " + " | ".join("%s wins" % p for p in policies) + " |",
                  "|" + "---|" * (3 + len(policies))]
        for level in zombie:
            text = sources[level][0]
            tm = re.search(r"^tm\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)", text, re.M)
            warm = re.search(r"^warmup\s+(\d+)", text, re.M)
            cells = []
            for pol in policies:
                v = per.get((level, 1, pol), [])
                cells.append("%d/%d" % (sum(a.won for a in v), len(v)) if v else "-")
            lines.append("| %d | %s zombies, %s treats, %s..%s | %s | %s |" % (
                level, tm.group(1), tm.group(2), tm.group(3), tm.group(4), warm.group(1) if warm else "0", " | ".join(cells)))
    lines += economy(per, sources)
    with open(os.path.join(out_dir, "balance.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    write_plot(out_dir, per, policies)
    print("wrote %s/balance.md and balance.svg" % out_dir)


def write_plot(out_dir, per, policies):
    """Win rate (solid) and 3-star rate (dotted) per level at Classic, one colour a player, and each
    page's win rate as a broad band: the curve a player feels, under the levels' noise."""
    w, h, left, top, pw, ph = 1100, 420, 50, 30, 1000, 320
    colours = {"greedy": "#1f77b4", "casual": "#ff7f0e", "random": "#d62728", "lookahead": "#2ca02c", "nobomb": "#9467bd",
               "ask": "#000000"}
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="white"/>']
    for page in range(PAGES + 1):
        x = left + pw * page * 12 / 96
        svg.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ccc"/>' % (x, top, x, top + ph))
        if page < PAGES:
            svg.append('<text x="%.1f" y="%d" text-anchor="middle">page %d</text>' % (x + pw * 6 / 96, top + ph + 18, page + 1))
    for pct in (0, 50, 100):
        y = top + ph * (1 - pct / 100)
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%d %%</text>' % (left - 6, y + 4, pct))
        svg.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#eee"/>' % (left, y, left + pw, y))
    for i, pol in enumerate(policies):
        for kind, dash in (("win", ""), ("three", ' stroke-dasharray="3,3"')):
            pts = []
            for level in range(1, 97):
                v = per.get((level, 1, pol))
                if not v:
                    continue
                rate = sum(a.won for a in v) / len(v) if kind == "win" else sum(a.stars == 3 for a in v) / len(v)
                pts.append("%.1f,%.1f" % (left + pw * (level - 0.5) / 96, top + ph * (1 - rate)))
            svg.append('<polyline fill="none" stroke="%s" stroke-width="1.5"%s points="%s"/>' % (colours.get(pol, "#000"), dash, " ".join(pts)))
        for page in range(1, PAGES + 1):
            res = [a for lv in page_levels(page) for a in per.get((lv, 1, pol), [])]
            if res:
                y = top + ph * (1 - sum(a.won for a in res) / len(res))
                x0, x1 = left + pw * (page - 1) * 12 / 96, left + pw * page * 12 / 96
                svg.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="6" stroke-opacity="0.45"/>' % (
                    x0, y, x1, y, colours.get(pol, "#000")))
        svg.append('<text x="%d" y="%d" fill="%s" font-weight="bold">%s</text>' % (left + 10 + 80 * i, 18, colours.get(pol, "#000"), pol))
    svg.append('<text x="%d" y="%d" fill="#444">at Classic: wins (solid; the broad band: the page), 3 stars (dotted)</text>' % (
        left + 20 + 80 * len(policies), 18))
    svg.append("</svg>")
    with open(os.path.join(out_dir, "balance.svg"), "w") as f:
        f.write("\n".join(svg) + "\n")


STAGE_TOTALS = [1300, 2300, 2800, 3240, 3840]  # section 1 of prices.txt, five parts a stage
STAR_PAY = {1: 25, 2: 15}                       # section 5: pearls per star at Classic, at Relaxed
STAR_TROPHIES = [(50, 250), (120, 500), (200, 750)]
LEVEL_TROPHIES = {1: 100, 48: 500, 96: 1500}


def economy(per, sources):
    """What a player earns along the map, playing each level once, against what the resort costs."""
    out = ["", "## Economy: pearls earned along the map against the resort's stages", "",
           "Each level played once; a lost level pays nothing. Pieces' coins, stars (25 a star at Classic, 15 at",
           "Relaxed), the level and star trophies. Stage s is bought out when the sum reaches the prices of its",
           "parts; the map reaches stage s at level 12 (s - 1).", "",
           "| player | pace | " + " | ".join("stage %d bought by level" % (i + 1) for i in range(5)) + " | pearls by level 96 |",
           "|" + "---|" * 8]
    keys = sorted({(pol, pace) for (_, pace, pol) in per}, key=lambda k: (POLICIES.index(k[0]), k[1]))
    return out + [economy_line(per, pol, pace) for pol, pace in keys]


def economy_line(per, pol, pace):
    total, star_sum, given, need, bought = 0, 0, set(), 0, []
    cost = [sum(STAGE_TOTALS[:i + 1]) for i in range(5)]
    for level in range(1, 97):
        runs = per.get((level, pace, pol))
        if runs:
            total += statistics.mean(a.coins if a.won else 0 for a in runs)
            got = statistics.mean(a.stars for a in runs)
            star_sum += got
            total += got * STAR_PAY[pace]
        total += LEVEL_TROPHIES.get(level, 0)
        for threshold, reward in STAR_TROPHIES:
            if star_sum >= threshold and threshold not in given:
                given.add(threshold)
                total += reward
        while need < 5 and total >= cost[need]:
            bought.append(level)
            need += 1
    cells = [str(bought[i]) if i < len(bought) else "never" for i in range(5)]
    return "| %s | %s | %s | %d |" % (pol, "Classic" if pace == 1 else "Relaxed", " | ".join(cells), total)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "limits":
        set_limits(sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "report":
        report(sys.argv[2], sys.argv[3:])
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
