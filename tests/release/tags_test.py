"""The release's tag as a rebuild checks it, with the publisher's key alone:
signed with that key, annotated, on the release's commit."""
import os
import shutil
import subprocess
import tempfile
import unittest

import tags
from progress import Failure


def run(*command, cwd=None, env=None):
    return subprocess.run(command, cwd=cwd, env=env, check=True, capture_output=True, text=True).stdout.strip()


@unittest.skipUnless(all(map(shutil.which, ("git", "gpg", "gpgv"))), "git, gpg and gpgv make and check the tags")
class Verified(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        top = cls.folder.name
        cls.env = dict(os.environ, GNUPGHOME=f"{top}/gnupg", GIT_AUTHOR_NAME="a", GIT_AUTHOR_EMAIL="a@example.org",
                       GIT_COMMITTER_NAME="a", GIT_COMMITTER_EMAIL="a@example.org")
        os.makedirs(f"{top}/gnupg", mode=0o700)
        for who in ("publisher", "other"):
            run("gpg", "--batch", "--passphrase", "", "--quick-gen-key", f"{who}@example.org", "ed25519", "sign",
                "never", env=cls.env)
            with open(f"{top}/{who}.asc", "w") as out:
                out.write(run("gpg", "--armor", "--export", f"{who}@example.org", env=cls.env))
        cls.repo = f"{top}/repo"
        run("git", "init", "-q", cls.repo)
        # old's code wrote no tag in the record, as before releases were tagged; first's and second's do.
        os.makedirs(f"{cls.repo}/release")
        for message, code in (("old", "Commit: "), ("first", "Tag: "), ("second", "Tag: ")):
            with open(f"{cls.repo}/release/record.py", "w") as out:
                out.write(f"{message}\n{code}\n")
            run("git", "add", "release/record.py", cwd=cls.repo)
            run("git", "commit", "-q", "-m", message, cwd=cls.repo, env=cls.env)
        cls.old, cls.first, cls.second = (run("git", "rev-parse", commit, cwd=cls.repo)
                                          for commit in ("HEAD~2", "HEAD~1", "HEAD"))
        signed = ["git", "-c", "gpg.program=gpg", "tag", "-s"]
        run(*signed, "-u", "publisher@example.org", "-m", "1.0.0", "v1.0.0", cls.first, cwd=cls.repo, env=cls.env)
        run(*signed, "-u", "other@example.org", "-m", "1.1.0", "v1.1.0", cls.second, cwd=cls.repo, env=cls.env)
        run("git", "tag", "-a", "-m", "1.2.0", "v1.2.0", cls.second, cwd=cls.repo, env=cls.env)
        run("git", "tag", "v1.3.0", cls.second, cwd=cls.repo, env=cls.env)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_each_tag(self):
        # <version>, <the record's commit>, <with the publisher's key>, <what the rebuild says or stops with>
        rows = [("1.0.0", "first", True, "tag v1.0.0, signed with the publisher's key, is commit"),
                ("1.0.0", "second", True, "but 1.0.0's signed tag v1.0.0 is commit"),
                ("1.1.0", "second", True, "is not signed with the publisher's key"),
                ("1.2.0", "second", True, "is not signed with the publisher's key"),
                ("1.3.0", "second", True, "this clone has no annotated tag v1.3.0"),
                ("2.0.0", "second", True, "this clone has no annotated tag v2.0.0"),
                ("2.0.0", "second", False, "The tag was not checked"),
                ("1.0.0", "old", True, "but 1.0.0's signed tag v1.0.0 is commit"),
                ("1.0.0", "old", False, "The tag was not checked"),
                ("0.9.0", "old", True, "Made before releases were tagged: no tag checked.")]
        for version, commit, keyed, said in rows:
            with self.subTest(version=version, commit=commit, keyed=keyed):
                commit, key = getattr(self, commit), f"{self.folder.name}/publisher.asc" if keyed else None
                try:
                    found = tags.checked(self.repo, version, key, commit)
                except Failure as failure:
                    self.assertEqual(failure.status, 1)
                    self.assertIn(commit, str(failure))
                    found = str(failure)
                self.assertIn(said, found)

    def test_armored_key(self):
        top = self.folder.name
        exported = subprocess.run(["gpg", "--export", "publisher@example.org"], env=self.env, check=True,
                                  capture_output=True).stdout
        self.assertEqual(tags.armored_key(f"{top}/publisher.asc"), exported)
        with open(f"{top}/publisher.gpg", "wb") as binary, open(f"{top}/note.asc", "w") as note:
            binary.write(exported)
            note.write("-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nnot base64!\n-----END PGP PUBLIC KEY BLOCK-----\n")
        for path in ("publisher.gpg", "note.asc", "repo/release/record.py"):
            with self.subTest(path=path):
                with self.assertRaises(Failure) as stopped:
                    tags.armored_key(f"{top}/{path}")
                self.assertEqual(stopped.exception.status, 2)


if __name__ == "__main__":
    unittest.main()
