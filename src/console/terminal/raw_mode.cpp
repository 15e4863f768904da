#include "console/terminal/raw_mode.h"

namespace termflag {

termios RawMode(const termios& original) {
  termios raw = RawOutputMode(original);
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= NOFLSH;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // read() returns as soon as one byte is there; the device polls before it reads.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

termios RawOutputMode(const termios& original) {
  termios raw = original;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return raw;
}

termios EndingMode(const termios& raw) {
  termios ending = raw;
  ending.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  return ending;
}

}  // namespace termflag
