#!/usr/bin/env python3
"""Prints every write and every socket in an strace log that the allowed patterns do not cover.

Usage: strace_violations.py LOG, with ALLOWED_WRITES and ALLOWED_SOCKETS in the environment, each
a newline-separated list of extended regular expressions, matched against a whole path or a
whole socket address. The log is strace -f -o output: lines start with the process id, and a
call that another process's interrupted is joined with its resumption.
"""
import os, re, sys
writes = [re.compile(p) for p in os.environ["ALLOWED_WRITES"].split("\n")]
sockets = [re.compile(p) for p in os.environ["ALLOWED_SOCKETS"].split("\n")]
pending, calls = {}, []
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"^(\d+) +(.*)$", line.rstrip("\n"))
    if not m:
        continue
    pid, rest = m.groups()
    if rest.endswith("<unfinished ...>"):
        pending[pid] = rest[: -len("<unfinished ...>")]
        continue
    r = re.match(r"^<\.\.\. (\w+) resumed>(.*)$", rest)
    if r:
        rest = pending.pop(pid, r.group(1) + "(") + r.group(2)
    calls.append(rest)
path_calls = r"open|openat|openat2|creat|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|link|linkat|symlink|symlinkat|truncate|mknod|mknodat"
for call in calls:
    m = re.match(r"^(%s)\((.*)\) += (-?\d+)" % path_calls, call)
    if m:
        name, args, result = m.groups()
        if name.startswith("open") and not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args):
            continue  # read only
        if int(result) < 0:
            continue  # nothing was created or changed
        for path in re.findall(r'"((?:[^"\\]|\\.)*)"', args):
            if not any(p.fullmatch(path) for p in writes):
                print("writes:", call[:300])
    if re.match(r"^(connect|bind|sendto|sendmsg)\(", call):
        if re.search(r"AF_INET6?|AF_PACKET|AF_NETLINK", call) and not call.startswith("sendmsg"):
            print("network:", call[:300])
        for address in re.findall(r'sun_path=(@?"(?:[^"\\]|\\.)*")', call):
            address = address.replace('"', "")
            if not any(p.fullmatch(address) for p in sockets):
                print("socket:", call[:300])
    if re.match(r"^socket\(AF_INET6?,", call):
        print("network:", call[:300])
