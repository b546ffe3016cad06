"""Configures the source as a Debian packager does, with dpkg-buildflags'
CPPFLAGS, CXXFLAGS and LDFLAGS (all hardening) in the environment, and
checks that every compile and the program's link take them, after the
build type's and the project's own flags so that they win; that a later
configure without them keeps them, and one with other flags takes those.

    check_packager_flags.py SOURCE_DIR
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile


def configure(source, build, env):
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], env=env, check=True, stdout=subprocess.DEVNULL)


def compile_lines(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        return [shlex.split(entry["command"]) for entry in json.load(f)]


def link_line(build):
    """The program's link options, from build.ninja."""
    with open(os.path.join(build, "build.ninja")) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("build quarvel:"))
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        if line.strip().startswith("LINK_FLAGS = "):
            return shlex.split(line.strip()[len("LINK_FLAGS = "):])
    return []


def ends_with(words, tail):
    return len(words) >= len(tail) and words[len(words) - len(tail):] == tail


def check(build, cppflags, cxxflags, ldflags, failures):
    packager = shlex.split(cppflags) + shlex.split(cxxflags)
    lines = compile_lines(build)
    for words in lines:
        # What follows the packager's flags is CMake's own, from the
        # targets' properties: position-independent code, the language
        # standard; then the output and the source.
        options = words[:words.index("-o")]
        while options and (options[-1] in ("-fPIC", "-fPIE") or options[-1].startswith("-std=")):
            options.pop()
        if not ends_with(options, packager):
            failures.append(f"the packager's flags are not last in: {' '.join(words)}")
            break
    link = link_line(build)
    # CMake 3.27 and later, on Ninja, have the linker write which files the
    # link read (Debian 13's CMake does, Debian 12's does not): its own
    # bookkeeping, which changes nothing the link makes.
    while link and link[-1].startswith("-Wl,--dependency-file="):
        link.pop()
    if not ends_with(link, shlex.split(cxxflags) + shlex.split(ldflags)):
        failures.append(f"the packager's CXXFLAGS and LDFLAGS are not last in the program's link: {' '.join(link)}")
    return len(lines)


def main():
    source = sys.argv[1]
    env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    for name in ("CPPFLAGS", "CXXFLAGS", "LDFLAGS"):
        env[name] = subprocess.run(["dpkg-buildflags", "--get", name], env=env, check=True,
                                   capture_output=True, text=True).stdout.strip()
    print("\n".join(f"{name}={env[name]}" for name in ("CPPFLAGS", "CXXFLAGS", "LDFLAGS")))
    if "-O2" not in env["CXXFLAGS"].split() or "_FORTIFY_SOURCE" not in env["CPPFLAGS"]:
        sys.exit("dpkg-buildflags gives no -O2 or no _FORTIFY_SOURCE: nothing to check against")
    failures = []
    with tempfile.TemporaryDirectory() as build:
        configure(source, build, env)
        count = check(build, env["CPPFLAGS"], env["CXXFLAGS"], env["LDFLAGS"], failures)
        print(f"{count} compiles checked")
        for words in compile_lines(build):
            if words.count("-D_FORTIFY_SOURCE=2") != 1:
                failures.append(f"_FORTIFY_SOURCE not defined once, as the packager has it: {' '.join(words)}")
                break

        # Configures that follow: without the variables, as a build that
        # configures again; then with other flags.
        bare = {k: v for k, v in env.items() if k not in ("CPPFLAGS", "CXXFLAGS", "LDFLAGS")}
        configure(source, build, bare)
        check(build, env["CPPFLAGS"], env["CXXFLAGS"], env["LDFLAGS"], failures)
        other = dict(bare, CPPFLAGS="-DQUARVEL_PACKAGER_MARK", CXXFLAGS="-O1", LDFLAGS="-Wl,--as-needed")
        configure(source, build, other)
        check(build, other["CPPFLAGS"], other["CXXFLAGS"], other["LDFLAGS"], failures)
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            cache = f.read()
        for line in ("CMAKE_CXX_FLAGS:STRING=", "CMAKE_EXE_LINKER_FLAGS:STRING="):
            if line + "\n" not in cache:
                failures.append(f"CMake took the packager's flags in as well: {line} is not empty")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the packager's flags come last")


if __name__ == "__main__":
    main()
