#!/usr/bin/python3
"""A local FTP server for the upload tests (pyftpdlib), on 127.0.0.1 only.

Prints the port it listens on as the first line of its output, then serves
until it is killed or its time is up. Options:
  --root DIR            the user's login folder
  --user NAME --password TEXT
  --tls CERT KEY        require explicit TLS (AUTH TLS) on control and data; the
                        data channel must resume the control channel's TLS
                        session, as vsftpd and ProFTPD demand by default
  --drop-after BYTES    close the connection once a file has sent this many bytes
  --seconds N           stop by itself after N seconds (default 120)
"""
import argparse
import logging
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", default="melvora")
parser.add_argument("--password", default="geheim")
parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
parser.add_argument("--drop-after", type=int, default=0)
parser.add_argument("--seconds", type=int, default=120)
args = parser.parse_args()

logging.basicConfig(stream=sys.stderr, level=logging.INFO)

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")

if args.tls:
    from OpenSSL._util import lib as _ssl_lib
    from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler

    class EarlyHandshakeDTP(TLS_DTPHandler):
        """pyftpdlib drops a data connection that sends anything before the
        transfer command, but clients (libcurl among them) start the TLS
        handshake as soon as the data connection is up. Let that handshake
        run, then insist on a resumed session like common servers do."""

        def readable(self):
            if self._ssl_accepting:
                return True
            return super().readable()

        def handle_ssl_established(self):
            if not _ssl_lib.SSL_session_reused(self.socket._ssl):
                self.cmd_channel.respond("522 SSL connection failed: session reuse required")
                self.close()

    base_handler, base_dtp = TLS_FTPHandler, EarlyHandshakeDTP
else:
    base_handler, base_dtp = FTPHandler, DTPHandler


class DroppingDTP(base_dtp):
    """Loses the connection in the middle of a file, as a failing server does."""

    def handle_read(self):
        super().handle_read()
        if args.drop_after and self.tot_bytes_received >= args.drop_after:
            self.cmd_channel.close()
            self.close()

    handle_read_event = handle_read


class Handler(base_handler):
    pass


Handler.authorizer = authorizer
Handler.dtp_handler = DroppingDTP if args.drop_after else base_dtp
Handler.passive_ports = None
Handler.permit_foreign_addresses = False
if args.tls:
    Handler.certfile = args.tls[0]
    Handler.keyfile = args.tls[1]
    Handler.tls_control_required = True
    Handler.tls_data_required = True
    # pyOpenSSL's data channels break under TLS 1.3 session tickets; 1.2
    # is what such servers speak.
    from OpenSSL import SSL
    Handler.ssl_options = SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3 | getattr(SSL, "OP_NO_TLSv1_3", 0)

server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
deadline = time.monotonic() + args.seconds
while time.monotonic() < deadline:
    server.serve_forever(timeout=0.2, blocking=False)
server.close_all()
