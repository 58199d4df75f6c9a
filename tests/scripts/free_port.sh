# Sourced by the online test scripts: free_udp_port prints a UDP port (20000-49999) that no socket on this
# machine is bound to, as the kernel lists them in /proc/net/udp and udp6, so a room's host can listen on it.
# Another program could still take it before the host does; the host then says it cannot listen, and the
# script fails with that message rather than joining someone else's room.
free_udp_port() {
  local port hex
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 30000))
    printf -v hex ':%04X ' "$port"
    # The local address is the second column ("0100007F:1E61"); the port is its four hex digits.
    if ! awk 'NR > 1 { print $2 " " }' /proc/net/udp /proc/net/udp6 2> /dev/null | grep -q -- "$hex"; then
      echo "$port"
      return 0
    fi
  done
  echo "no free UDP port found in 200 tries" >&2
  return 1
}
