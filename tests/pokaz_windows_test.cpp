// The program in a console window: with a console of its own, as a
// double-click gives it, it stays until the window is closed, minimised too;
// in a console it shares, or in a window its starter asked to be hidden, it
// ends by itself. And the wait's wake-up, in this process.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "konsola_windows.h"
#include "oczekiwane.h"

namespace {

// What a console shows: its rows with the blanks at their ends dropped, and
// where the cursor stands.
struct Ekran {
  std::vector<std::string> wiersze;
  COORD kursor;
};

// The rows that tekst leaves on a cleared console, with the cursor after them.
std::vector<std::string> wiersze(const std::string& tekst) {
  std::vector<std::string> wynik;
  std::size_t poczatek = 0;
  std::size_t koniec = tekst.find("\r\n");
  while (koniec != std::string::npos) {
    wynik.push_back(tekst.substr(poczatek, koniec - poczatek));
    poczatek = koniec + 2;
    koniec = tekst.find("\r\n", poczatek);
  }
  return wynik;
}

class Proces {
 public:
  // Starts program with the given creation flags and this process's
  // environment, with POKAZ_AWARIA set to awaria if given, and its window shown
  // as okno asks (SW_HIDE, SW_SHOWMINNOACTIVE...) if given.
  Proces(const char* program, DWORD flagi, const char* awaria = nullptr,
         std::optional<WORD> okno = std::nullopt) {
    SetEnvironmentVariableA("POKAZ_AWARIA", awaria);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    if (okno) {
      start.dwFlags = STARTF_USESHOWWINDOW;
      start.wShowWindow = *okno;
    }
    std::string polecenie = program;
    const BOOL ok = CreateProcessA(nullptr, polecenie.data(), nullptr, nullptr, FALSE, flagi,
                                   nullptr, nullptr, &start, &info_);
    SetEnvironmentVariableA("POKAZ_AWARIA", nullptr);
    if (ok == 0) {
      throw std::runtime_error("CreateProcess: blad " + std::to_string(GetLastError()));
    }
  }
  ~Proces() {
    // A test that failed midway leaves no program waiting for a window close.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Proces(const Proces&) = delete;
  Proces& operator=(const Proces&) = delete;

  bool skonczyl_w(DWORD ms) const {
    return WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0;
  }
  DWORD status() const {
    DWORD status = 0;
    GetExitCodeProcess(info_.hProcess, &status);
    return status;
  }
  DWORD pid() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

// Reads the screen of the program's console, then closes its window as the
// user would. Leaves this process without a console.
Ekran czytaj_i_zamknij(const Proces& proces) {
  FreeConsole();
  // The program may not have made its console yet.
  bool dolaczony = false;
  for (int proba = 0; proba < 50 && !dolaczony; ++proba) {
    dolaczony = AttachConsole(proces.pid()) != 0;
    if (!dolaczony) {
      Sleep(100);
    }
  }
  if (!dolaczony) {
    throw std::runtime_error("AttachConsole: blad " + std::to_string(GetLastError()));
  }
  const HANDLE wyjscie =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO bufor{};
  GetConsoleScreenBufferInfo(wyjscie, &bufor);
  Ekran ekran{{}, bufor.dwCursorPosition};
  std::string wiersz(static_cast<std::size_t>(bufor.dwSize.X), ' ');
  for (SHORT y = 0; y < bufor.dwSize.Y; ++y) {
    DWORD przeczytane = 0;
    ReadConsoleOutputCharacterA(wyjscie, wiersz.data(), static_cast<DWORD>(wiersz.size()),
                                COORD{0, y}, &przeczytane);
    ekran.wiersze.push_back(wiersz.substr(0, wiersz.find_last_not_of(' ') + 1));
  }
  CloseHandle(wyjscie);
  const HWND okno = GetConsoleWindow();
  // A close while this process is still attached would end it too.
  FreeConsole();
  PostMessageA(okno, WM_CLOSE, 0, 0);
  return ekran;
}

// The rows as oczekiwane shows them, every later row blank, the cursor at the
// start of the row after them.
void sprawdz_ekran(const Ekran& ekran, const std::string& oczekiwane) {
  std::vector<std::string> rzad = wiersze(oczekiwane);
  const SHORT za_tekstem = static_cast<SHORT>(rzad.size());
  rzad.resize(ekran.wiersze.size());
  EXPECT_EQ(ekran.wiersze, rzad);
  EXPECT_EQ(ekran.kursor.X, 0);
  EXPECT_EQ(ekran.kursor.Y, za_tekstem);
}

struct WlasnaKonsola {
  const char* nazwa;
  const char* program;
  const char* awaria;  // POKAZ_AWARIA, or none
  std::string ekran;
  std::optional<WORD> okno;  // how the starter asks the window to be shown
};

void PrintTo(const WlasnaKonsola& przypadek, std::ostream* os) { *os << przypadek.nazwa; }

class WKonsoliWlasnej : public ::testing::TestWithParam<WlasnaKonsola> {};

// Measured under wine: the program decides 150 to 400 ms after it is started,
// so a slow machine fails this test rather than passing it wrongly. wine ends
// the process itself when the window closes, with status 0 and without calling
// the control handler, so the status after the close is not checked here; the
// handler's part is tested in this process below.
TEST_P(WKonsoliWlasnej, CzekaNaZamkniecieOkna) {
  const Proces proces(GetParam().program, CREATE_NEW_CONSOLE, GetParam().awaria, GetParam().okno);
  ASSERT_FALSE(proces.skonczyl_w(3000)) << "ended by itself, status " << proces.status();
  sprawdz_ekran(czytaj_i_zamknij(proces), GetParam().ekran);
  EXPECT_TRUE(proces.skonczyl_w(10000));
}

INSTANTIATE_TEST_SUITE_P(
    Przebiegi, WKonsoliWlasnej,
    ::testing::Values(
        WlasnaKonsola{"Caly", POKAZ_LISTY, nullptr, piec_linii, std::nullopt},
        WlasnaKonsola{"BrakPamieci", POKAZ_LISTY_AWARIA, "3",
                      z_koncami_linii("Start programu!\n\npokaz_listy: brak pamieci\n"),
                      std::nullopt},
        // Still the user's to restore and close.
        WlasnaKonsola{"Zminimalizowane", POKAZ_LISTY, nullptr, piec_linii, SW_SHOWMINNOACTIVE}),
    [](const ::testing::TestParamInfo<WlasnaKonsola>& info) {
      return std::string(info.param.nazwa);
    });

// Started from a shell, the program shares the shell's console and ends as
// soon as it has written.
TEST(WKonsoliWspolnej, KonczySieSam) {
  FreeConsole();
  ASSERT_NE(AllocConsole(), 0);
  const Proces proces(POKAZ_LISTY, 0);
  const bool skonczyl = proces.skonczyl_w(10000);
  FreeConsole();
  ASSERT_TRUE(skonczyl);
  EXPECT_EQ(proces.status(), 0u);
}

// A hidden run of a script or a scheduled task: nobody could see the window or
// close it, so the program must not wait for that.
TEST(WKonsoliUkrytej, KonczySieSam) {
  const Proces proces(POKAZ_LISTY, CREATE_NEW_CONSOLE, nullptr, SW_HIDE);
  ASSERT_TRUE(proces.skonczyl_w(5000));
  EXPECT_EQ(proces.status(), 0u);
}

// The handler's side of the wait: only a close wakes it, and the handler holds
// its own thread, which is why it runs on one that is never joined.
TEST(Zamkniecie, BudziCzekanieTylkoZamkniecieOkna) {
  auto czekanie = std::async(std::launch::async, czekaj_na_zamkniecie);
  for (DWORD zdarzenie : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
    EXPECT_EQ(obsluz_zdarzenie_konsoli(zdarzenie), FALSE) << "zdarzenie " << zdarzenie;
  }
  EXPECT_EQ(czekanie.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

  std::thread([] { obsluz_zdarzenie_konsoli(CTRL_CLOSE_EVENT); }).detach();
  EXPECT_EQ(czekanie.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
