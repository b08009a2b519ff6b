#!/usr/bin/python3
"""A real SMTP server for the mail client's tests, on 127.0.0.1 only.

Each --listener is one port: name=NAME,mode=plain|starttls|implicit, and for
the TLS modes cert=PEM,key=PEM; mechanisms=PLAIN limits AUTH to those named.
TLS listeners require AUTH by the one user (--user, --password); the STARTTLS
one offers it only inside TLS. A recipient whose local part is "refuse550" or
"defer450" is answered with that code.

For every connection the bytes the client sent (after TLS) go to
OUT/<listener>-<n>.log; every accepted message goes to
OUT/mail-<listener>-<n>.json with its envelope, its bytes and, as Python's
own mail parser reads them, its subject, body, recipients, date, message
identifier and the count of defects the parser found in it.

When all listeners are up it prints "READY name=port ..." on one line, and it
serves until its standard input ends.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import itertools
import json
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

SESSIONS = itertools.count(1)


class TranscriptReader:
    """Passes the client's lines on to the server and appends them to a file."""

    def __init__(self, inner, path):
        object.__setattr__(self, "_inner", inner)
        object.__setattr__(self, "_path", path)

    def _record(self, data):
        with open(self._path, "ab") as f:
            f.write(data)

    async def readuntil(self, separator=b"\n"):
        data = await self._inner.readuntil(separator)
        self._record(data)
        return data

    async def readline(self):
        data = await self._inner.readline()
        self._record(data)
        return data

    async def read(self, n=-1):
        data = await self._inner.read(n)
        self._record(data)
        return data

    def __getattr__(self, name):
        return getattr(self._inner, name)

    def __setattr__(self, name, value):
        setattr(self._inner, name, value)


class RecordingSMTP(SMTP):
    def __init__(self, handler, out, **kwargs):
        super().__init__(handler, hostname="peer.test", **kwargs)
        self.session_number = next(SESSIONS)
        self.transcript = os.path.join(out, "%s-%04d.log" % (handler.name, self.session_number))
        open(self.transcript, "ab").close()

    def _client_connected_cb(self, reader, writer):
        super()._client_connected_cb(TranscriptReader(reader, self.transcript), writer)


class Recorder:
    def __init__(self, name, out):
        self.name = name
        self.out = out
        self.saved = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        local = address.split("@")[0]
        if local == "refuse550":
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        if local == "defer450":
            return "450 4.2.1 <%s>: Mailbox busy, try again later" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content
        message = email.message_from_bytes(content, policy=email.policy.default)
        record = {
            "listener": self.name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content": base64.b64encode(content).decode("ascii"),
            "login": (session.login_data or b"").decode("utf-8", "replace"),
            "subject": str(message["subject"]),
            "body": message.get_content(),
            "to": [a.addr_spec for a in message["to"].addresses] if message["to"] else [],
            "date": message["date"].datetime.isoformat() if message["date"] and message["date"].datetime else "",
            "message_id": str(message["message-id"] or ""),
            "defects": len(message.defects) + sum(len(value.defects) for value in message.values()),
        }
        self.saved += 1
        path = os.path.join(self.out, "mail-%s-%04d-%d.json" % (self.name, server.session_number, self.saved))
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return "250 Message accepted"


def parse_listener(text):
    fields = dict(part.split("=", 1) for part in text.split(","))
    if fields.get("mode") not in ("plain", "starttls", "implicit") or "name" not in fields:
        raise argparse.ArgumentTypeError("bad listener: " + text)
    return fields


def tls_context(fields):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(fields["cert"], fields["key"])
    return context


async def serve(args):
    user = args.user.encode("utf-8")
    password = args.password.encode("utf-8")

    def authenticator(server, session, envelope, mechanism, auth_data):
        return AuthResult(success=auth_data.login == user and auth_data.password == password,
                          handled=False, auth_data=auth_data)

    servers = []
    ports = []
    for fields in args.listener:
        mode = fields["mode"]
        handler = Recorder(fields["name"], args.out)
        kwargs = {"authenticator": authenticator}
        if "mechanisms" in fields:
            offered = fields["mechanisms"].split("+")
            kwargs["auth_exclude_mechanism"] = [m for m in ("LOGIN", "PLAIN") if m not in offered]
        if mode == "starttls":
            kwargs.update(tls_context=tls_context(fields), auth_required=True)
        elif mode == "implicit":
            # The whole connection is TLS, so AUTH may be offered at once.
            kwargs.update(auth_required=True, auth_require_tls=False)

        def factory(handler=handler, kwargs=kwargs):
            return RecordingSMTP(handler, args.out, **kwargs)

        server = await asyncio.get_running_loop().create_server(
            factory, host="127.0.0.1", port=0, ssl=tls_context(fields) if mode == "implicit" else None)
        servers.append(server)
        ports.append("%s=%d" % (fields["name"], server.sockets[0].getsockname()[1]))

    print("READY " + " ".join(ports), flush=True)

    # Serve until the test closes our standard input (or goes away).
    done = asyncio.get_running_loop().create_future()
    loop = asyncio.get_running_loop()

    def wait_for_eof():
        sys.stdin.buffer.read()
        loop.call_soon_threadsafe(done.set_result, None)

    threading.Thread(target=wait_for_eof, daemon=True).start()
    await done
    for server in servers:
        server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--listener", type=parse_listener, action="append", required=True)
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
