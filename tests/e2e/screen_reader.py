"""The Orca screen reader in a session: started where it meets no other
Orca, and what it says, read from its debug file."""

import os
import re
import shutil
import sys
import time

from sessions import poll, program_version, wait_for


class ScreenReader:
    """Orca on the session's accessibility bus (start that first), with no
    speech server: it speaks nothing but logs every utterance as a
    "SPEECH OUTPUT: '...'" line of its debug file. Orca writes that file
    through Python's buffer of 8 KiB, which a quiet desktop (openbox) takes
    minutes to fill, so the session gives Orca a sitecustomize of its own
    that opens that one file line by line (a terminal would do as well, but
    a machine may have none to give). Its words of its own ("push button",
    "frame") are English: the locale is C and its translations are not
    looked for.

    Orca refuses to start while another process of the user is named
    "orca" anywhere on the machine, and its --replace kills that one. So
    this Orca never meets another: it runs in a PID namespace of its own
    (own_pids.py), where it sees only itself, and it names itself
    "orca-e2e", so that a player's Orca, or another test's, started beside
    it does not take it for one of theirs."""

    PREFIX = "SPEECH OUTPUT: '"
    # Orca stops what it is saying (a key, a focus that moves).
    CUT = "DEFAULT: Interrupting presentation"
    NAME = "orca-e2e"
    # The debug file stays this long unchanged once Orca has nothing to do.
    QUIET_SECONDS = 0.3

    # First on Orca's PYTHONPATH: Orca opens its debug file with Python's
    # own open(), and this one opens the file named in the environment
    # line-buffered. Orca names its process with setproctitle where it can
    # import it, and this one gives it a name of the test's.
    SITE = (
        "import builtins, ctypes, os, sys, types\n"
        "_open = builtins.open\n"
        "_path = os.environ.get('E2E_LINE_BUFFERED_FILE')\n"
        "def _line_buffered(file, mode='r', buffering=-1, *args, **kwargs):\n"
        "    if _path and file == _path and 'b' not in mode and buffering == -1:\n"
        "        buffering = 1\n"
        "    return _open(file, mode, buffering, *args, **kwargs)\n"
        "builtins.open = _line_buffered\n"
        "_title = types.ModuleType('setproctitle')\n"
        "_name = os.environ['E2E_PROCESS_NAME'].encode()\n"
        "_title.setproctitle = lambda name: ctypes.CDLL(None).prctl(15, _name, 0, 0, 0)\n"
        "sys.modules['setproctitle'] = _title\n")

    def __init__(self, session, timeout=60):
        self.session = session
        # Asked through its interpreter too: a process named "orca", even
        # for a moment, would stop a player's Orca that starts then.
        self.version = program_version(session, *self._command())[0]
        stamp = time.monotonic_ns()
        self.log = session.path(f"orca-debug-{stamp}.txt")
        config = session.path(f"orca-{stamp}")
        site = os.path.join(config, "python")
        os.makedirs(site)
        with open(os.path.join(site, "sitecustomize.py"), "w") as f:
            f.write(self.SITE)
        # Without a speech server address Orca waits for one at its first
        # utterance.
        self.process = session.spawn([sys.executable, os.path.join(os.path.dirname(__file__), "own_pids.py"),
                                      *self._command(), "--debug-file", self.log],
                                     env={"HOME": config, "XDG_CONFIG_HOME": os.path.join(config, "config"),
                                          "PYTHONPATH": site, "E2E_LINE_BUFFERED_FILE": self.log,
                                          "E2E_PROCESS_NAME": self.NAME,
                                          "SPEECHD_ADDRESS": "unix_socket:/nonexistent",
                                          "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "C"})
        wait_for("Orca to speak", lambda: self.process.poll() is not None or self.speech(), timeout=timeout,
                 interval=0.05)
        if self.process.poll() is not None:
            raise AssertionError(f"Orca ended with exit code {self.process.returncode}")
        # Ready, as a player hears it: it has said where the focus is, and
        # the program has heard which events it listens to. A key sent
        # sooner moves a focus that neither tells nor hears of.
        self.settle()

    @staticmethod
    def _command():
        """Orca's script run by its interpreter, so that the process is
        never named after the script, "orca", not even before Orca names
        itself."""
        script = shutil.which("orca")
        if not script:
            raise AssertionError("orca is not installed")
        with open(script, "rb") as f:
            line = f.readline().decode()
        return [*line[2:].split(), script] if line.startswith("#!") else [script]

    def _read(self):
        """Every utterance so far, in order, and where Orca cut its speech
        short: after how many utterances, each time."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")[:-1]
        except FileNotFoundError:
            return [], []
        said, cuts = [], []
        for line in lines:
            if self.PREFIX in line:
                said.append(self._utterance(line.split(self.PREFIX, 1)[1]))
            elif self.CUT in line:
                cuts.append(len(said))
        return said, cuts

    def speech(self):
        """Every utterance so far, in order."""
        return self._read()[0]

    def cut_short(self, words, since=0):
        """What Orca cut the first utterance after mark `since` that holds
        `words` short for: the utterance after the cut, or "" when nothing
        did."""
        said, cuts = self._read()
        at = next((i for i in range(since, len(said)) if words in said[i]), None)
        cut = next((c for c in cuts if at is not None and c > at), None)
        if cut is None:
            return ""
        return said[cut] if cut < len(said) else "(silence)"

    def settle(self, timeout=3.0):
        """Waits until Orca has nothing left to do: its debug file stays
        unchanged for a while."""
        def size():
            try:
                return os.path.getsize(self.log)
            except OSError:
                return 0
        seen = [size(), time.monotonic()]

        def quiet():
            now = size()
            if now != seen[0]:
                seen[:] = [now, time.monotonic()]
            return time.monotonic() - seen[1] >= self.QUIET_SECONDS
        poll(quiet, timeout, interval=0.05)

    @staticmethod
    def _utterance(rest):
        """The text of "'TEXT'" or "'TEXT'{voice settings}"; TEXT may hold
        quotes of its own."""
        return re.match(r"(.*)'\s*(\{.*\})?\s*$", rest.rstrip("\r"), re.S).group(1)

    def mark(self):
        return len(self.speech())

    def wait_for(self, words, since=0, timeout=10):
        """The first utterance after mark `since` that holds `words`."""
        def probe():
            return next((u for u in self.speech()[since:] if words in u), None)
        try:
            return wait_for(f"Orca to say {words!r}", probe, timeout, interval=0.05)
        except AssertionError:
            raise AssertionError(f"Orca did not say {words!r}; it said {self.speech()[since:]}") from None

    def wait_for_all(self, phrases, since=0, timeout=10):
        """Waits until the utterances after mark `since` hold each of
        `phrases` in turn, each inside one utterance, later phrases in the
        same or later utterances. Returns the phrases not heard (none when
        all were) and the utterances after the mark."""
        def missing():
            heard = self.speech()[since:]
            at = 0
            for n, phrase in enumerate(phrases):
                while at < len(heard) and phrase not in heard[at]:
                    at += 1
                if at == len(heard):
                    return phrases[n:]
            return []
        try:
            wait_for(f"Orca to say {phrases!r}", lambda: not missing(), timeout, interval=0.05)
        except AssertionError:
            pass
        return missing(), self.speech()[since:]
