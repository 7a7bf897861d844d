"""scripts/install-deps.sh and the make targets on machines of several kinds,
with apt-get, dpkg, sudo, systemctl and cmake replaced by fakes that only
record what they were asked: make run's set brings no test tool and builds the
program alone, its notes outlive make clean, and the test set leaves a sound
server the user runs, and a print service the user did not have, alone."""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(CHECKOUT, "scripts", "install-deps.sh")

TEST_TOOLS = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "xvfb", "openbox", "trayer",
              "xdotool", "x11-utils", "poppler-utils", "cups-client", "cups-daemon",
              "pulseaudio", "pulseaudio-utils", "python3-pil", "faketime"}

FAKES = {
    "id": 'echo 1000\n',
    "dpkg-query": 'grep -qx "${@: -1}" "$FAKE/installed" && echo -n "install ok installed"\n',
    # root's commands run as asked, with the policy file in the fake's folder
    "sudo": 'echo "sudo $*" >> "$FAKE/log"; exec "$@"\n',
    "apt-get": '''case "$1" in
  update) ;;
  download) echo deb > pulseaudio_16.1_amd64.deb ;;
  install)
    shift 4
    echo "install $*" >> "$FAKE/log"
    if [ -x "$RZ_POLICY_RC_D" ]; then
      "$RZ_POLICY_RC_D" cups; echo "policy cups $?" >> "$FAKE/log"
      "$RZ_POLICY_RC_D" dbus; echo "policy dbus $?" >> "$FAKE/log"
    fi ;;
esac
''',
    "dpkg-deb": '''case "$1" in
  -x) mkdir -p "$3/usr/bin"; printf '#!/bin/sh\\n' > "$3/usr/bin/pulseaudio"; chmod +x "$3/usr/bin/pulseaudio" ;;
  -f) echo "libasound2 (>= 1.2), libsoxr0 (>= 0.1) | libsoxr-lsr0, libasound2-plugins, adduser, pulseaudio-utils" ;;
esac
''',
    "systemctl": 'echo "systemctl $*" >> "$FAKE/log"\n',
    "pactl": '[ -n "${FAKE_PACTL:-}" ]\n',
    # configures nothing; a build leaves a program that saves a note where it starts
    "cmake": '''echo "cmake $*" >> "$FAKE/log"
if [ "$1" = --build ]; then
  printf '#!/bin/sh\\nmkdir -p Data && echo note >> Data/razozodi.dat\\n' > "$2/razozodi"
  chmod +x "$2/razozodi"
else
  mkdir -p "$4"
fi
''',
    "ctest": 'echo "ctest $*" >> "$FAKE/log"\n',
}


class Machine:
    """A checkout with the script, fake tools and a list of installed packages."""

    def __init__(self, installed=(), policy=None):
        self.root = tempfile.mkdtemp(prefix="rz-deps-")
        self.fake = os.path.join(self.root, "fake")
        self.bin = os.path.join(self.fake, "bin")
        os.makedirs(self.bin)
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts", "install-deps.sh"))
        shutil.copy(os.path.join(CHECKOUT, "Makefile"), self.root)
        for name, body in FAKES.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write("#!/bin/bash\n" + body)
            os.chmod(path, stat.S_IRWXU)
        with open(os.path.join(self.fake, "installed"), "w") as f:
            f.write("".join(p + "\n" for p in installed))
        open(os.path.join(self.fake, "log"), "w").close()
        self.policy = os.path.join(self.fake, "policy-rc.d")
        if policy is not None:
            with open(self.policy, "w") as f:
                f.write(policy)
            os.chmod(self.policy, stat.S_IRWXU)

    def run(self, *args, pactl=False, make=False):
        env = {"PATH": self.bin + ":/usr/bin:/bin", "FAKE": self.fake,
               "RZ_POLICY_RC_D": self.policy, "HOME": self.root}
        if pactl:
            env["FAKE_PACTL"] = "1"
        argv = (["make", "-s", "-C", self.root] if make else
                ["bash", os.path.join(self.root, "scripts", "install-deps.sh")])
        r = subprocess.run(argv + list(args), env=env, capture_output=True, text=True, timeout=60)
        assert r.returncode == 0, r.stdout + r.stderr
        with open(os.path.join(self.fake, "log")) as f:
            self.log = f.read().splitlines()
        return self

    def installed_now(self):
        out = set()
        for line in self.log:
            if line.startswith("install "):
                out.update(line.split()[1:])
        return out

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


class InstallDeps(unittest.TestCase):
    def machine(self, **kw):
        m = Machine(**kw)
        self.addCleanup(m.cleanup)
        return m

    def test_the_run_set_brings_no_test_tool(self):
        m = self.machine().run("run")
        got = m.installed_now()
        self.assertIn("qt6-base-dev", got)
        self.assertIn("fonts-liberation", got)
        self.assertEqual(got & TEST_TOOLS, set())
        self.assertFalse([l for l in m.log if l.startswith("systemctl")])

    def test_a_fresh_machine_gets_every_test_tool_and_no_running_print_service(self):
        m = self.machine().run("test")
        self.assertEqual(TEST_TOOLS - m.installed_now(), set())
        # while the daemon's package installed, its service could not start
        self.assertIn("policy cups 101", m.log)
        self.assertIn("policy dbus 0", m.log)
        self.assertFalse(os.path.exists(m.policy), "the policy the script wrote is gone")
        self.assertIn("systemctl disable --now cups.service cups.socket cups.path", " ".join(m.log))

    def test_a_users_sound_server_is_left_alone(self):
        for kind, installed, pactl in [("PipeWire's pulse service", ["pipewire-pulse"], False),
                                       ("a server that answers", [], True)]:
            with self.subTest(kind):
                m = self.machine(installed=installed).run("test", pactl=pactl)
                got = m.installed_now()
                self.assertNotIn("pulseaudio", got)
                self.assertIn("pulseaudio-utils", got)
                # the private copy's libraries, not its plugins or the package itself
                self.assertIn("libsoxr0", got)
                self.assertNotIn("libasound2-plugins", got)
                self.assertTrue(os.access(os.path.join(
                    m.root, ".cache", "test-tools", "pulseaudio", "usr", "bin", "pulseaudio"),
                    os.X_OK))

    def test_a_print_service_the_user_had_is_not_touched(self):
        m = self.machine(installed=["cups-daemon"]).run("test")
        self.assertNotIn("cups-daemon", m.installed_now())
        self.assertFalse([l for l in m.log if "systemctl" in l or "policy" in l])

    def test_a_policy_already_in_place_stays(self):
        m = self.machine(policy="#!/bin/sh\nexit 101\n").run("test")
        self.assertIn("policy dbus 101", m.log)
        with open(m.policy) as f:
            self.assertEqual(f.read(), "#!/bin/sh\nexit 101\n")
        self.assertIn("systemctl disable --now cups.service cups.socket cups.path", " ".join(m.log))

    def test_nothing_missing_installs_nothing(self):
        pkgs = subprocess.run(["bash", "-c", "grep -o '^  [a-z0-9][^#]*' " + SCRIPT],
                              capture_output=True, text=True).stdout.split()
        m = self.machine(installed=pkgs + ["cups-daemon", "pulseaudio", "pulseaudio-utils"])
        m.run("test")
        self.assertEqual(m.log, [])


class MakeTargets(unittest.TestCase):
    def setUp(self):
        pkgs = subprocess.run(["bash", "-c", "grep -o '^  [a-z0-9][^#]*' " + SCRIPT],
                              capture_output=True, text=True).stdout.split()
        self.m = Machine(installed=pkgs + ["cups-daemon", "pulseaudio", "pulseaudio-utils"])
        self.addCleanup(self.m.cleanup)

    def path(self, *parts):
        return os.path.join(self.m.root, *parts)

    def test_run_builds_the_program_alone_and_its_notes_outlive_clean(self):
        self.m.run("run", make=True)
        builds = [l for l in self.m.log if l.startswith("cmake --build")]
        self.assertEqual(len(builds), 1)
        self.assertTrue(builds[0].endswith("--target razozodi"), builds[0])
        self.assertTrue(os.path.exists(self.path("notes", "Data", "razozodi.dat")))
        self.assertFalse(os.path.exists(self.path("build", "Data")))
        self.m.run("clean", make=True)
        self.assertFalse(os.path.exists(self.path("build")))
        with open(self.path("notes", "Data", "razozodi.dat")) as f:
            self.assertEqual(f.read(), "note\n")

    def test_run_moves_notes_an_older_run_left_in_the_build_folder(self):
        os.makedirs(self.path("build", "Data"))
        with open(self.path("build", "Data", "razozodi.dat"), "w") as f:
            f.write("older\n")
        self.m.run("run", make=True)
        with open(self.path("notes", "Data", "razozodi.dat")) as f:
            self.assertEqual(f.read(), "older\nnote\n")
        self.assertFalse(os.path.exists(self.path("build", "Data")))

    def test_test_builds_everything_with_the_tests(self):
        self.m.run("test", make=True)
        self.assertIn("-DRZ_TESTS=ON", " ".join(l for l in self.m.log if l.startswith("cmake -S")))
        builds = [l for l in self.m.log if l.startswith("cmake --build")]
        self.assertEqual(len(builds), 1)
        self.assertNotIn("--target", builds[0])
        self.assertTrue([l for l in self.m.log if l.startswith("ctest")])


if __name__ == "__main__":
    unittest.main()
