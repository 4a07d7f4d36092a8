#!/usr/bin/env python3
"""The Debian changelog of the package, made from the releases in the AppStream
metadata (newest first), so a release is written down once.

    changelog.py METAINFO VERSION MAINTAINER OUTPUT

Fails when the newest release there is not VERSION, the program's version.
"""

import datetime
import email.utils
import sys
import textwrap
import xml.etree.ElementTree as ET


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    metainfo, version, maintainer, output = sys.argv[1:]
    releases = ET.parse(metainfo).getroot().findall("./releases/release")
    if not releases or releases[0].get("version") != version:
        newest = releases[0].get("version") if releases else "none"
        sys.exit(f"changelog.py: the newest release in {metainfo} is {newest}, the program is {version}")
    entries = []
    for release in releases:
        day = datetime.datetime.strptime(release.get("date"), "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        notes = [" ".join("".join(p.itertext()).split()) for p in release.iter() if p.tag in ("p", "li")]
        lines = [f"quillon ({release.get('version')}) stable; urgency=medium", ""]
        for note in notes or ["New release."]:
            lines += textwrap.wrap(note, 76, initial_indent="  * ", subsequent_indent="    ")
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(day)}", ""]
        entries.append("\n".join(lines))
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(entries))


if __name__ == "__main__":
    main()
