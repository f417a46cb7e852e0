#!/usr/bin/env python3
"""The programs themselves on a server of another computer: encrypted, with a password and a proven name.

From a home folder of the test that holds the password and the certificate, as the manual tells it. What they say when
something of that is wrong, and that nothing of what is secret gets into anything that they write, show or send.

programs_test.py FOLDER-OF-THE-PROGRAMS
"""
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from scratch_server import ROOT, Server

PROGRAMS = pathlib.Path(".")
PATIENCE = 300
# Not as start-server.sh makes them, but as people choose them: in an address each of these stands otherwise.
PASSWORD = "Pha/r:m@cy %ä&7"
OPTIONS = """<Configuration><Version>1</Version><Options><CommPort>1</CommPort><DBLocation>{}</DBLocation><Language>0</Language>
<DefPrinter></DefPrinter><DefCurrency></DefCurrency></Options><Pharmacy><StoreName>Mill Road</StoreName><Address></Address>
<City></City><State></State><PostalCode></PostalCode><Phone></Phone><Fax></Fax><DEA></DEA><ShowPatients>1</ShowPatients>
<OverrideSpeed>0</OverrideSpeed></Pharmacy></Configuration>"""


def forms(secret):
    """As it is, as an address holds it, in either case of the digits, and with every byte as digits."""
    quoted = urllib.parse.quote(secret, safe="")
    every = "".join(f"%{byte:02x}" for byte in secret.encode())
    xml = secret.replace("&", "&amp;")
    return {form.encode() for form in (secret, quoted, quoted.lower(), every, every.upper(), xml)}


def in_password_file(text):
    return text.replace("\\", "\\\\").replace(":", "\\:")


class Home:
    """The home folder of who works at a bench, and what a program run from there has said."""

    def __init__(self, server, password=PASSWORD):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="home"))
        self.server = server
        self.certificate = self.folder / ".postgresql" / "root.crt"
        self.certificate.parent.mkdir()
        self.certificate.write_text((server.folder / "tls" / "ca.crt").read_text())
        self.passwords = self.folder / ".pgpass"
        self.passwords.touch(mode=0o600)
        owner = (server.folder / "owner.pgpass").read_text()
        self.passwords.write_text(f"*:*:sorvanto:bench:{in_password_file(password)}\n{owner}")
        self.said = ""

    def environment(self, **more):
        clean = {name: value for name, value in os.environ.items() if not name.startswith(("PG", "XDG", "SORVANTO"))}
        return {**clean, "HOME": str(self.folder), "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
                "XDG_RUNTIME_DIR": str(self.folder), **more}

    def run(self, program, *words, **environment):
        try:
            done = subprocess.run([PROGRAMS / program, *map(str, words)], capture_output=True, text=True, timeout=PATIENCE,
                                  cwd=self.folder, env=self.environment(**environment))
        except subprocess.TimeoutExpired as late:
            raise AssertionError(f"{program} hangs. It has said {late.stdout} {late.stderr}") from None
        self.said += done.stdout + done.stderr
        return done.returncode, done.stdout, done.stderr

    def everything(self):
        """All that was said and all files with their names, but for those that the secrets are kept in."""
        kept = {self.passwords, self.folder / ".pg_service.conf"}
        files = [path for path in self.folder.rglob("*") if path.is_file() and path not in kept]
        return {"what was said": self.said.encode(), "names": "\n".join(map(str, files)).encode(),
                **{path.name: path.read_bytes() for path in files}}


class PlainServer(threading.Thread):
    """Answers that it can't encrypt, and notes whatever it hears from then on."""

    def __init__(self):
        super().__init__(daemon=True)
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.heard = b""
        self.start()

    def run(self):
        while True:
            try:
                line, _ = self.listener.accept()
            except OSError:
                return
            with line:
                line.recv(8)
                line.sendall(b"N")
                while heard := line.recv(1000):
                    self.heard += heard

    def end(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()


class Display:
    """A screen that nobody sees."""

    def __init__(self):
        self.process = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                                         "-noreset"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.name = ":" + self.process.stdout.readline().strip()

    def end(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


class Bench(unittest.TestCase):
    """A server, a home folder a test."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server("--host", "localhost")
        cls.addClassCleanup(cls.server.end)
        cls.server.administer(f"ALTER ROLE bench PASSWORD '{PASSWORD}'")
        cls.address = f"postgresql://bench@localhost:{cls.server.port}/sorvanto"
        home = Home(cls.server)
        cls.addClassCleanup(shutil.rmtree, home.folder)
        code, _, err = home.run("sorvanto-db", "sample", cls.address.replace("bench@", "sorvanto_owner@"))
        assert code == 0, err

    def setUp(self):
        self.home = Home(self.server)
        self.addCleanup(shutil.rmtree, self.home.folder)

    def no_secret(self, *secrets):
        """In nothing that was written, said, or that the server knows of its sessions and keeps in its log."""
        everything = {**self.home.everything(), "server.log": (self.server.folder / "server.log").read_bytes()}
        self.assertEqual([(name, form) for secret in (*secrets, PASSWORD) for form in forms(secret)
                          for name, content in everything.items() if form in content], [])


class Refusals(Bench):
    """What is in the way is said."""

    def refused(self, words, address=None):
        code, out, err = self.home.run("sorvanto-db", "check", address or self.address)
        self.assertEqual((code, out), (1, ""), err)
        self.assertIn("The server can't be opened", err)
        self.assertIn(words, err)
        self.no_secret()

    def test_all_is_right(self):
        code, out, err = self.home.run("sorvanto-db", "check", self.address)
        self.assertEqual((code, err), (0, ""))
        self.assertIn("no problems found", out)
        self.assertEqual(self.home.run("sorvanto-db", "copy", self.address, "copy.mdb")[0], 0)
        self.assertEqual(self.home.run("sorvanto-db", "check", "copy.mdb")[0], 0)
        shutil.copy(ROOT / "languages" / "EnglishTranslation.xml", self.home.folder)
        code, _, err = self.home.run("sorvanto-report", "formula-log", "--log", "1", "--database", self.address,
                                     "--pdf", "log.pdf", "--folder", self.home.folder)
        self.assertEqual((code, (self.home.folder / "log.pdf").exists()), (0, True), err)
        self.no_secret()

    def test_the_certificate_is_of_another_name(self):
        self.refused("does not match host name", self.address.replace("localhost", "127.0.0.1"))

    def test_there_is_no_root_certificate(self):
        self.home.certificate.unlink()
        self.refused("root.crt\" does not exist")

    def test_the_certificate_is_of_another_root(self):
        shutil.copy("/etc/ssl/certs/ca-certificates.crt", self.home.certificate)
        self.refused("certificate verify failed")

    def test_the_password_is_wrong(self):
        self.home.passwords.write_text("*:*:*:*:not this\n")
        self.refused("the password of the account is refused")

    def test_there_is_no_password(self):
        self.home.passwords.unlink()
        self.refused("no password is stored for the account")

    def test_the_account_is_not_let_in(self):
        self.refused("the account is not let in there", self.address.replace("sorvanto", "postgres"))

    def test_a_server_without_encryption_hears_nothing(self):
        plain = PlainServer()
        self.addCleanup(plain.end)
        for more in ("", "?sslmode=disable", "?sslmode=prefer", "?sslmode=allow&gssencmode=prefer"):
            self.refused("server does not support SSL", f"postgresql://bench@localhost:{plain.port}/sorvanto{more}")
        self.assertEqual(plain.heard, b"")

    def test_a_password_in_an_address_is_refused_and_never_repeated(self):
        quoted = urllib.parse.quote(PASSWORD, safe="")
        host = f"localhost:{self.server.port}/sorvanto"
        for address in (f"postgresql://bench:{quoted}@{host}", f"postgres://bench:{quoted}@{host}",
                        f"POSTGRESQL://bench:{quoted}@{host}", f"postgresql://bench@{host}?password={quoted}",
                        f"postgresql://bench@{host}?%70assword={quoted}", f"postgresql://bench@{host}?sslpassword={quoted}",
                        f"postgresql://bench:{quoted}@[{host}"):
            for words in (["check", address], ["backup", address, "x.mdb"], ["copy", address, "x.mdb"],
                          ["copy", "x.mdb", address], ["sample", address], ["archive", address, "x.mdb"],
                          ["forget", address, "--patient", "1"], ["create", address], ["restore", "x.mdb", address],
                          ["update", address, ROOT / "data" / "dbupdate.xml"]):
                code, out, err = self.home.run("sorvanto-db", *words)
                self.assertEqual((code, out), (1, ""), words)
                self.assertRegex(err, "A password does not belong in the address|The address of the server can't be read")
            code, _, err = self.home.run("sorvanto-report", "chemicals", "--database", address, "--pdf", "x.pdf")
            self.assertNotEqual(code, 0)
        self.no_secret()


class Programs(Bench):
    """The program with its window."""

    def setUp(self):
        super().setUp()
        self.display = Display()
        self.addCleanup(self.display.end)
        self.folder = self.home.folder / "program"
        (self.folder / "ports").mkdir(parents=True)
        for language in (ROOT / "languages").glob("*.xml"):
            shutil.copy(language, self.folder)

    def options(self, address):
        (self.folder / "options.xml").write_text(OPTIONS.format(address.replace("&", "&amp;")))

    def tour(self, *words, **environment):
        return self.home.run("sorvanto-tour", self.folder, *words, QT_QPA_PLATFORM="xcb", DISPLAY=self.display.name,
                             **environment)

    def mixer(self, serial):
        mixer = subprocess.Popen([PROGRAMS / "sorvanto-mixersim", "--link", self.folder / "ports" / "COM1", "--speed", "200", "--serial", serial,
                                  "--parent-pid", str(os.getpid())], stdout=subprocess.PIPE, text=True)
        mixer.stdout.readline()
        self.addCleanup(mixer.stdout.close)
        self.addCleanup(mixer.wait)
        self.addCleanup(mixer.terminate)

    def works(self, serial):
        self.mixer(serial)
        code, lots, err = self.tour("--bench", "1", "--description", "Over a line that nobody reads")
        self.assertEqual(code, 0, err)
        self.assertEqual(self.server.value(f"SELECT count(*) FROM \"Log\" WHERE \"log_Lot\" = '{lots.strip()}'",
                                           role="owner"), "1")
        self.no_secret()

    def test_it_works_from_its_start_to_a_signed_batch(self):
        self.options(self.address)
        self.works("SV0001")

    def test_it_works_by_a_service_file(self):
        self.home.passwords.unlink()
        (self.home.folder / ".pg_service.conf").write_text(
            f"[records]\nhost=localhost\nport={self.server.port}\ndbname=sorvanto\nuser=bench\npassword={PASSWORD}\n")
        self.options("postgresql:///?service=records")
        self.works("SV0002")

    def refused(self, words):
        code, out, err = self.tour("--serverless")
        self.assertEqual(code, 0, err)
        self.assertIn(words, out)
        self.assertNotIn("No other Control Panel can change these records", out)
        self.assertIn(f"frmMain:openDB  error {0x80040E4D - (1 << 32)}\n  Description: The server can't be opened (",
                      (self.folder / "errors.log").read_text())
        (self.folder / "errors.log").unlink()

    def test_each_refusal_is_told_at_the_start(self):
        self.options(self.address.replace("localhost", "127.0.0.1"))
        self.refused("The server does not prove that it is this computer.")
        self.options(self.address)
        self.home.certificate.rename(self.home.folder / "away")
        self.refused("The server does not prove that it is this computer.")
        (self.home.folder / "away").rename(self.home.certificate)
        self.home.passwords.write_text("*:*:*:*:not this\n")
        self.refused("The server refuses the account or its password.")
        self.home.passwords.unlink()
        self.refused("The server asks for a password, and none is stored.")
        self.no_secret("not this")

    def test_a_password_that_somebody_wrote_into_the_options_goes_no_further(self):
        quoted = urllib.parse.quote(PASSWORD, safe="")
        for address in (f"postgresql://bench:{quoted}@localhost:{self.server.port}/sorvanto",
                        f"postgresql://bench@localhost:{self.server.port}/sorvanto?password={quoted}"):
            self.options(address)
            code, out, err = self.tour("--serverless")
            self.assertEqual(code, 0, err)
            (self.folder / "options.xml").unlink()
            self.no_secret()
            self.assertIn("postgresql://…", out)

    def test_a_running_program_shows_no_secret_to_others(self):
        self.options(self.address)
        program = subprocess.Popen([PROGRAMS / "sorvanto", "--folder", self.folder], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, cwd=self.home.folder,
                                   env=self.home.environment(QT_QPA_PLATFORM="xcb", DISPLAY=self.display.name))
        try:
            until = time.monotonic() + PATIENCE
            sessions = ""
            while not sessions and time.monotonic() < until and program.poll() is None:
                sessions = self.server.value("SELECT bench FROM benches()", role="owner")
            self.assertRegex(sessions, r"^\S+@\S+ \d")
            known = pathlib.Path(f"/proc/{program.pid}/cmdline").read_bytes()
            known += pathlib.Path(f"/proc/{program.pid}/environ").read_bytes() + sessions.encode()
            known += self.server.value("SELECT application_name, query FROM pg_stat_activity", role="owner").encode()
        finally:
            program.terminate()
            self.home.said += program.communicate(timeout=PATIENCE)[0]
        for form in forms(PASSWORD):
            self.assertNotIn(form, known)
        self.no_secret()


if __name__ == "__main__":
    PROGRAMS = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main(verbosity=2)
