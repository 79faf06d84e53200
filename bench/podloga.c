/* The least a program can do to write pokaz_listy's five lines piped: one
 * write, no library around it. */
#include <unistd.h>

static const char piec_linii[] =
    "Start programu!\n"
    "\n"
    "Lista zawiera nastepujace znaki: Bardzo dobry dzien.\n"
    "Szukam znaku n w liscie...Znaleziono n.\n"
    "\n";

int main(void) {
  const ssize_t dlugosc = (ssize_t)(sizeof piec_linii - 1);
  return write(STDOUT_FILENO, piec_linii, (size_t)dlugosc) == dlugosc ? 0 : 1;
}
