#!/usr/bin/env python3
"""Writes the installation's gazetteer GazetteerGEBCO.gzt from the GEBCO
undersea feature names subset of the shared sample data (GeoJSON; data of the
IHO-IOC GEBCO Gazetteer of Undersea Feature Names, freely available).

  make_gazetteer.py [source.geojson] [output.gzt]

  defaults: ../shared/data/reference/gazetteer/gebco_undersea_subset_deeps_fracturezones.geojson
            data/include/gazetteers/GazetteerGEBCO.gzt

Gazetteer file: Latin-1 text; line 1 "% GZT01:" and a title, header lines up
to line 9, the column header holding "Feature;", line 10 a rule, then one
feature a line: label;type;pieces, each piece a point count and that many
longitude;latitude pairs. Longitudes go into 0..360 (as in the map layers),
so a line across the date line stays one piece.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "..", "shared", "data", "reference", "gazetteer",
                      "gebco_undersea_subset_deeps_fracturezones.geojson")
OUTPUT = os.path.join(ROOT, "data", "include", "gazetteers", "GazetteerGEBCO.gzt")


def number(v):
    return f"{v:.4f}".rstrip("0").rstrip(".")


def pieces(geometry):
    kind, c = geometry["type"], geometry["coordinates"]
    if kind == "Point":
        return [[c]]
    if kind == "LineString":
        return [c]
    if kind == "MultiLineString":
        return c
    raise SystemExit(f"geometry {kind} not supported")


def field(text):
    if ";" in text:
        raise SystemExit(f"{text!r}: a name must not hold ';'")
    return text


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else OUTPUT
    with open(source, encoding="utf-8") as f:
        collection = json.load(f)
    lines = [
        "% GZT01: GEBCO undersea feature names (deeps and fracture zones)",
        "% Source: IHO-IOC GEBCO Gazetteer of Undersea Feature Names (subset)",
        "% Made by tools/make_gazetteer.py from the GeoJSON subset of the sample data.",
        "% Longitudes east 0..360, latitudes north, degrees.",
        "% Each feature: name;type;then pieces: point count;lon;lat;...",
        "%",
        "%",
        "%",
        "Feature;Type;Pieces",
        "%--------------------------------------------------------------",
    ]
    for feature in collection["features"]:
        props = feature["properties"]
        fields = [field(props["label"]), field(props["type"])]
        for piece in pieces(feature["geometry"]):
            fields.append(str(len(piece)))
            for lon, lat in piece:
                fields += [number(lon + 360.0 if lon < 0 else lon), number(lat)]
        lines.append(";".join(fields))
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="latin-1", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    os.replace(tmp, output)
    print(f"{output}: {len(collection['features'])} features")


if __name__ == "__main__":
    main()
