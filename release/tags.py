"""A release's tag: the annotated tag v<version>, signed with the publisher's
OpenPGP key (the one that signs SHA256SUMS), on the commit it is made of.
release/make checks it with the publisher's GnuPG; release/rebuild checks it
in the user's clone with the publisher's key alone, never the user's
keyring, with gpgv.

Which commit a release is of comes from its record, which anyone can write:
a release of a commit from before releases were tagged is held to its
version's signed tag all the same where the clone has one, since an
earlier commit of the same version, one from before a fix, is no release of
it.
"""
import base64
import os
import re
import subprocess
import tempfile

from progress import Failure, output

SNAPSHOT = "none (a snapshot: no release tag)"


def name(version):
    return f"v{version}"


def commit_of(source, tag):
    """The commit an annotated tag is on, or None where there is no such tag."""
    git = ["git", "-C", source]
    kind = subprocess.run([*git, "cat-file", "-t", f"refs/tags/{tag}"], capture_output=True, text=True)
    if kind.returncode or kind.stdout.strip() != "tag":
        return None
    return output([*git, "rev-parse", f"refs/tags/{tag}^{{commit}}"])


def for_release(source, version, key):
    """The tag that a release of HEAD is made of, once it is found to be
    signed with key; else stops, saying how to make one."""
    tag, head = name(version), output(["git", "-C", source, "rev-parse", "HEAD"])
    make = f'git tag -s -u {key or "<your key>"} -m "sphere {version}" {tag}'
    if commit_of(source, tag) != head:
        raise Failure(f"a release is made of its signed tag, and HEAD ({head}) carries no annotated tag {tag}: {make} "
                      "makes it (or --untagged releases a snapshot)")
    if not key:
        raise Failure(f"a release of tag {tag} is signed: --openpgp-key names the key that signed it (or --untagged "
                      "releases an unsigned snapshot)")
    status = subprocess.run(["git", "-C", source, "verify-tag", "--raw", tag], capture_output=True, text=True).stderr
    signers = re.findall(r"^\[GNUPG:\] VALIDSIG (\S+)(?: \S+){8} (\S+)", status, re.M)
    if not any(key.upper().replace(" ", "") in (used.upper(), primary.upper()) for used, primary in signers):
        raise Failure(f"tag {tag} is not signed with {key}, the key that signs the release: {make} -f signs it anew")
    return tag


def armored_key(path):
    """The bytes of an ASCII-armored OpenPGP public key file, as a keyring
    of gpgv's holds them; anything else stops."""
    try:
        with open(path) as armored:
            text = armored.read()
        if "-----BEGIN PGP PUBLIC KEY BLOCK-----" not in text:
            raise ValueError
        body = text.split("-----BEGIN PGP PUBLIC KEY BLOCK-----", 1)[1].split("\n\n", 1)[-1]
        return base64.b64decode("".join(line for line in body.splitlines()
                                        if line and not line.startswith(("=", "-----"))), validate=True)
    except ValueError:
        raise Failure(f"{path} is not an OpenPGP public key, ASCII-armored", 2) from None


def signed_with(public_key, signature, data):
    """Whether the file signature is a good signature of the file data by
    public_key, checked by gpgv with that key alone, never the user's
    keyring."""
    with tempfile.TemporaryDirectory() as scratch:
        keyring = f"{scratch}/key.gpg"
        with open(keyring, "wb") as out:
            out.write(armored_key(public_key))
        return not subprocess.run(["gpgv", "--keyring", keyring, signature, data], capture_output=True,
                                  env=dict(os.environ, GNUPGHOME=scratch)).returncode


def verified(source, version, public_key, commit):
    """What the rebuild says of the release's tag, once tag v<version> in the
    clone is found signed with the publisher's key alone, on commit; else
    stops with status 1, naming both commits."""
    tag = name(version)
    tagged = commit_of(source, tag)
    if tagged is None:
        raise Failure(f"this clone has no annotated tag {tag}, and the release is of commit {commit}: it is no "
                      f"signed release of {version} (git fetch --tags brings the project's tags)", 1)
    raw = output(["git", "-C", source, "cat-file", "tag", f"refs/tags/{tag}"]) + "\n"
    at = raw.find("-----BEGIN PGP SIGNATURE-----")
    with tempfile.TemporaryDirectory() as scratch:
        for file, data in (("tag", raw[:at].encode()), ("tag.asc", raw[at:].encode())):
            with open(f"{scratch}/{file}", "wb") as out:
                out.write(data)
        good = signed_with(public_key, f"{scratch}/tag.asc", f"{scratch}/tag") and at > 0
    if not good:
        raise Failure(f"tag {tag} (commit {tagged}) is not signed with the publisher's key, {public_key}", 1)
    if tagged != commit:
        raise Failure(f"the release is of commit {commit}, but {version}'s signed tag {tag} is commit {tagged}", 1)
    return f"tag {tag}, signed with the publisher's key, is commit {commit}"


def checked(source, version, public_key, commit):
    """What the rebuild says of the release's tag, once it is found signed
    on the recorded commit, where a key is given; else stops with status 1.
    A release whose commit's code wrote no tag was made before releases
    were tagged, and has no tag to check unless its version has one since;
    one of later code whose record names no tag is a snapshot."""
    code = subprocess.run(["git", "-C", source, "show", f"{commit}:release/record.py"], capture_output=True,
                          text=True).stdout
    if "Tag: " not in code and commit_of(source, name(version)) is None:
        return "Made before releases were tagged: no tag checked."
    if not public_key:
        return "The tag was not checked: --public-key names the publisher's OpenPGP key."
    return verified(source, version, public_key, commit) + "."
