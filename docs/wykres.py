#!/usr/bin/env python3
"""Draws the benchmark's JSON output as an SVG plot and prints its table.

Usage: wykres.py WYNIKI.json WYKRES.svg

One log-log panel per operation: time per operation against the chain's
length, lista beside its std::forward_list peers, each labelled with the
growth Google Benchmark fitted; the fits are drawn dashed. Then prints, for
each benchmark, its fitted growth and its time at 1,024 characters, the
figures of the README's table.

Drawn with matplotlib rather than gnuplot because Python reads Google
Benchmark's JSON as it stands, aggregates and all, where gnuplot would need
the JSON turned into columns first.
"""

import json
import math
import sys

import matplotlib

matplotlib.use("svg")
# After the backend is chosen.
import matplotlib.pyplot as plt  # noqa: E402  # pylint: disable=wrong-import-position

# The panels, each with its benchmarks and their labels, as the README's
# table has them.
PANELE = [
    ("add a string to a new list", [
        ("lista_dodaj_napis", "lista::dodaj(const char*)"),
        ("forward_list_napis_od_poczatku", "forward_list, walking from the head"),
        ("forward_list_napis_na_koncu", "forward_list, at a kept end iterator"),
    ]),
    ("add one character to a full chain", [
        ("lista_dodaj_znak", "lista::dodaj(char)"),
        ("forward_list_znak_od_poczatku", "forward_list, walking from the head"),
        ("forward_list_znak_na_koncu", "forward_list, at a kept iterator"),
    ]),
    ("search for an absent character", [
        ("lista_sprawdz_brak", "lista::sprawdz"),
        ("forward_list_find_brak", "std::find on a forward_list"),
    ]),
    ("write to a stream that discards", [
        ("lista_wyswietl", "lista::wyswietl"),
        ("forward_list_wypisz", "a loop with << over a forward_list"),
    ]),
    ("destroy", [
        ("lista_zniszcz", "lista::~lista"),
        ("forward_list_zniszcz", "forward_list's destructor"),
    ]),
]

# Google Benchmark's names for the growths it fits, and the functions.
WZROSTY = {
    "(1)": ("O(1)", lambda n: 1.0),
    "lgN": ("lg N", math.log2),
    "N": ("N", lambda n: n),
    "NlgN": ("N lg N", lambda n: n * math.log2(n)),
    "N^2": ("N²", lambda n: n * n),
    "N^3": ("N³", lambda n: n ** 3),
}

# Times are in nanoseconds in every unit the benchmark reports.
NA_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def wczytaj(sciezka):
    """Returns the run's context and {benchmark: (lengths, ns per operation,
    BigO entry)}."""
    with open(sciezka, encoding="utf-8") as plik:
        dane = json.load(plik)
    wyniki = dane["benchmarks"]
    # Aggregates carry the benchmark's family, not its name with arguments.
    nazwy = {}
    pomiary = {}
    for wynik in wyniki:
        if wynik["run_type"] == "iteration":
            nazwa = wynik["name"].split("/")[0]
            dlugosc = int(wynik["name"].split("/")[1])
            nazwy[wynik["family_index"]] = nazwa
            pomiary.setdefault(nazwa, ([], [], None))
            pomiary[nazwa][0].append(dlugosc)
            pomiary[nazwa][1].append(wynik["cpu_time"] * NA_NS[wynik["time_unit"]])
    for wynik in wyniki:
        if wynik.get("aggregate_name") == "BigO":
            nazwa = nazwy[wynik["family_index"]]
            dlugosci, czasy, _ = pomiary[nazwa]
            pomiary[nazwa] = (dlugosci, czasy, wynik)
    return dane["context"], pomiary


# One figure, drawn in one place.
def rysuj(kontekst, pomiary, sciezka):  # pylint: disable=too-many-locals
    """Draws a panel for each of PANELE into the SVG file sciezka."""
    # A fixed salt and no date: redrawing the same data gives the same file.
    # Text stays text, which keeps the file small and searchable.
    plt.rcParams["svg.hashsalt"] = "pokaz_listy"
    plt.rcParams["svg.fonttype"] = "none"
    plt.rcParams["font.size"] = 9
    rysunek, osie = plt.subplots(2, 3, figsize=(12, 7.2), constrained_layout=True)
    osie = osie.flatten()
    for os_, (tytul, serie) in zip(osie, PANELE):
        for kolor, (nazwa, etykieta) in zip(("C0", "C1", "C2"), serie):
            dlugosci, czasy, big_o = pomiary[nazwa]
            wzrost, funkcja = WZROSTY[big_o["big_o"]]
            wspolczynnik = big_o["cpu_coefficient"] * NA_NS[big_o["time_unit"]]
            os_.plot(dlugosci, czasy, "o-", color=kolor, markersize=4, label=f"{etykieta}: {wzrost}")
            os_.plot(dlugosci, [wspolczynnik * funkcja(x) for x in dlugosci], "--", color=kolor,
                     linewidth=0.8, alpha=0.7)
        os_.set_xscale("log", base=2)
        os_.set_xticks(dlugosci, [f"{x:,}" for x in dlugosci])
        os_.minorticks_off()
        os_.set_yscale("log")
        os_.set_title(tytul)
        os_.set_xlabel("characters in the chain, n")
        os_.set_ylabel("time per operation, ns (CPU)")
        os_.grid(True, which="major", linewidth=0.4, alpha=0.5)
        os_.legend(loc="upper left", fontsize=8, title="fitted growth (dashed)",
                   title_fontsize=8)
    osie[-1].axis("off")
    osie[-1].text(0.05, 0.9, "\n".join([
        "Each point: Google Benchmark's CPU time",
        "for one operation on a chain of n characters;",
        "dashed: the growth it fitted to the points.",
        "",
        f"Run of {kontekst['date'][:10]} on {kontekst['num_cpus']} CPUs "
        f"at {kontekst['mhz_per_cpu']} MHz,",
        f"Google Benchmark built as {kontekst['library_build_type']}.",
    ]), transform=osie[-1].transAxes, va="top", fontsize=9)
    rysunek.suptitle("lista against std::forward_list<char>: time per operation against n, "
                     "log-log")
    rysunek.savefig(sciezka, format="svg", metadata={"Date": None})


def wypisz_tabele(pomiary):
    """Prints each benchmark's fitted growth and its time at 1,024 characters."""
    print(f"{'benchmark':34} {'growth':8} {'at 1,024':>12}")
    for _, serie in PANELE:
        for nazwa, _ in serie:
            dlugosci, czasy, big_o = pomiary[nazwa]
            przy_1024 = dict(zip(dlugosci, czasy)).get(1024)
            czas = f"{przy_1024:,.1f} ns" if przy_1024 is not None else "-"
            print(f"{nazwa:34} {WZROSTY[big_o['big_o']][0]:8} {czas:>12}")


def main():
    """Reads the run, draws it and prints its table."""
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    kontekst, pomiary = wczytaj(sys.argv[1])
    rysuj(kontekst, pomiary, sys.argv[2])
    wypisz_tabele(pomiary)


if __name__ == "__main__":
    main()
