#!/usr/bin/python3
"""Runs a command as the first process of a PID namespace of its own, with
a /proc of that namespace, so that it sees no process but its own and
those it starts: a screen reader that looks for another of its kind among
the user's processes finds none, whatever the machine runs beside it.

    own_pids.py COMMAND [ARG...]

For a user other than root it first makes a user namespace of its own,
where the user is itself and may make the others; root needs none. /proc
must be a mount point, as it is on a machine and in a chroot that binds
it. Nothing outside changes: the new /proc is mounted in a mount
namespace of its own, on a private copy of the old one.
This process stays outside, passes SIGTERM, SIGINT and SIGHUP on to the
command, and exits with its status; should it die first, the command gets
SIGTERM. Once the command ends, the kernel ends whatever it left running.
"""

import ctypes
import os
import signal
import sys

CLONE_NEWNS = 0x00020000
CLONE_NEWUSER = 0x10000000
CLONE_NEWPID = 0x20000000
MS_NOSUID, MS_NODEV, MS_NOEXEC = 0x2, 0x4, 0x8
MS_REC, MS_PRIVATE = 0x4000, 0x40000
PR_SET_PDEATHSIG = 1
PASSED_ON = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)

libc = ctypes.CDLL(None, use_errno=True)


def call(what, result):
    if result != 0:
        error = ctypes.get_errno()
        sys.exit(f"own_pids.py: {what}: {os.strerror(error)}")


def own_user_namespace():
    """A user namespace where this user and group are themselves."""
    uid, gid = os.getuid(), os.getgid()
    call("new user namespace", libc.unshare(CLONE_NEWUSER))
    for name, text in (("setgroups", "deny"), ("uid_map", f"{uid} {uid} 1"), ("gid_map", f"{gid} {gid} 1")):
        with open(f"/proc/self/{name}", "w") as f:
            f.write(text)


def first_process(argv):
    """In the new namespaces: a /proc of their own, then the command."""
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    call("/proc made private", libc.mount(b"none", b"/proc", None, MS_REC | MS_PRIVATE, None))
    call("/proc mounted", libc.mount(b"proc", b"/proc", b"proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, None))
    try:
        os.execvp(argv[0], argv)
    except OSError as e:
        print(f"own_pids.py: {argv[0]}: {e.strerror}", file=sys.stderr)
        os._exit(127)


def main():
    argv = sys.argv[1:]
    if not argv:
        sys.exit(__doc__)
    # The signals wait until the child is known, then go to it.
    signal.pthread_sigmask(signal.SIG_BLOCK, PASSED_ON)
    if os.geteuid() != 0:
        own_user_namespace()
    call("new PID and mount namespaces", libc.unshare(CLONE_NEWPID | CLONE_NEWNS))
    child = os.fork()
    if child == 0:
        signal.pthread_sigmask(signal.SIG_UNBLOCK, PASSED_ON)
        first_process(argv)
    for sig in PASSED_ON:
        signal.signal(sig, lambda number, _frame: os.kill(child, number))
    signal.pthread_sigmask(signal.SIG_UNBLOCK, PASSED_ON)
    while True:
        try:
            _, status = os.waitpid(child, 0)
            break
        except InterruptedError:
            continue
    code = os.waitstatus_to_exitcode(status)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main()
