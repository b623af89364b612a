"""Prints every process start in an strace log (strace -f -e trace=process) but the
program's own: a second execve, a fork, or a clone that makes no thread."""
import re, sys
execs = 0
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"^\d+ +(.*)$", line.rstrip("\n"))
    if not m:
        continue
    call = m.group(1)
    if re.match(r"^(<\.\.\. )?execve", call):
        if not call.startswith("<..."):
            execs += 1
            if execs > 1:
                print("exec:", call[:300])
    elif re.match(r"^(v?fork)\(", call):
        print("fork:", call[:300])
    elif re.match(r"^clone3?\(", call) and "CLONE_THREAD" not in call:
        print("process:", call[:300])
