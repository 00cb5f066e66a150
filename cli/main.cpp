// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli's entry: its help, the descriptors it starts with, and every failure reported.
#include "Options.h"
#include "commands/Commands.h"
#include "files/Files.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace vridomat::cli;

constexpr const char* kHelp = R"(Användning: vridomat-cli [FLAGGA ...] [FIL ...]
Flyttar varje tecken vars kod i Windows-1252 är över 32 ett antal steg genom
kodområdet (modulo 256), som Vridomats fönster gör. Styrtecken, radbrytningar,
tabbar och mellanslag står kvar. Med det motsatta steget kommer texten tillbaka,
utom de tecken som flyttningen förde ned till 32 eller lägre.

Filerna läses i tur och ordning; utan fil, eller för -, läses standard in.
Resultatet skrivs till standard ut.

  -s, --steg=STEG     antal steg, ett 32-bitars heltal, decimalt eller
                      hexadecimalt med $, x eller 0x (standard 1)
  -o, --utdata=FIL    skriv till FIL i stället för standard ut, som skalets >
                      men helt eller inte alls: den nya texten skrivs klart
                      bredvid och tar filens plats först på slutet, med
                      samma ägare, grupp och rättigheter. En körning som
                      misslyckas eller avbryts lämnar den gamla filen orörd.
                      FIL får vara en av indatafilerna. En symbolisk länk
                      följs; en enhet eller ett rör skrivs direkt; -o -
                      är standard ut.
      --rå, --ra, --raw
                      flytta råa byte (för Windows-1252-filer och binära
                      filer) i stället för UTF-8-tecken
      --alla          visa indatas första 200 tecken, som en rad, flyttade
                      med varje steg från -10 till 10, en rad per steg
      --gissa         gissa vilket steg som gör texten till svensk eller
                      engelsk prosa: prövar alla 256 och visar de tre bästa
                      som steg från -128 till 127 att ge till -s, med
                      "Osäkert" när det bästa inte ligger klart före
                      alla andra tillsammans, eller före att läsa texten
                      som tal
      --återställ, --aterstall, --restore
                      med --gissa: skriv texten flyttad tillbaka med det
                      bästa steget i stället, medan den läses. Är
                      gissningen osäker skrivs ingenting (status 3): välj
                      då steget själv med -s
      --kontroll      räkna de tecken som steget för ned till 32 eller lägre
                      (dem kan det motsatta steget inte återställa) och visa
                      var de första står (fil:rad:kolumn)
  -h, --help, --hjälp, --hjalp
                      visa den här hjälpen
      --version       visa versionen

Kodning: utan --rå läses och skrivs UTF-8. Tecknen flyttas via Windows-1252
precis som i fönstret; tecken som Windows-1252 saknar (kyrilliska, emoji, ...)
står kvar oflyttade på sin plats. Ogiltig UTF-8 är ett fel som anger fil och
byte. Av en vanlig fil med ogiltig UTF-8 blir ingenting kvar i utdata; ett rör
flyttas och skrivs medan det kommer, fram till det ogiltiga tecknet. En text i
UTF-16 sägs vara det, med iconv-kommandot som gör om den. Rapporterna från
--alla, --gissa och --kontroll skrivs alltid som UTF-8, med styrtecken som
synliga symboler. En fil som standard ut redan skriver till läses inte
('indatafilen är utdatafilen'). En fil som inte kan läsas sägs, och de andra
läses ändå.

Slutstatus:
  0  klart (för --kontroll: inga tecken förs ned till 32 eller lägre)
  1  --kontroll: några tecken förs ned till 32 eller lägre; --återställ:
     texten har styrtecken som kan vara sådana tecken, som inte kom tillbaka
  2  problem: felaktig användning, en fil som inte kan läsas eller skrivas,
     ogiltig UTF-8
  3  --gissa: texten räcker inte för en gissning (inga tecken i
     Windows-1252 utom blanktecken, eller inget steg ger något som liknar
     prosa, som för slumpmässiga byte); med --återställ också när
     gissningen är osäker
Om den som läser standard ut slutar läsa (som i 'vridomat-cli | head -1')
avslutas programmet tyst, med status 0, eller 2 om ett fel redan har sagts.
SIGINT, SIGTERM, SIGHUP och SIGQUIT avslutar det med status 128 + signalens
nummer.

Exempel:
  vridomat-cli -s 3 brev.txt > brev-vriden.txt
  vridomat-cli -s -3 -o brev.txt brev-vriden.txt
  vridomat-cli --gissa hemligt.txt
  vridomat-cli --gissa --återställ hemligt.txt > klartext.txt
)";

int Run(const Options& options) {
    OutputFile out(options.output);
    Troubles troubles;
    int status = kDone;
    try {
        switch (options.mode) {
        case Mode::Shift:
            status = ShiftInputs(options, out, troubles);
            break;
        case Mode::AllSteps:
            status = ShowAllSteps(options, out, troubles);
            break;
        case Mode::Guess:
            status = options.restore ? RestoreByGuess(options, out, troubles)
                                     : GuessStep(options, out, troubles);
            break;
        case Mode::Check:
            status = CheckStep(options, out, troubles);
            break;
        }
    } catch (const ClosedPipe&) {
        // The reader has all it wanted; a failure reported before still counts.
        return troubles.Any() ? kTrouble : kDone;
    }
    // A guess with nothing to go on is no result: a file named by -o keeps its old text.
    if (status != kCannotTell || !out.IsAtomic()) {
        out.Commit();
    }
    return status;
}

// Writes a text to standard output and closes it, so that a failed write is reported.
int Print(std::string_view text) {
    OutputFile out(std::nullopt);
    out.Write(text);
    out.Commit();
    return kDone;
}

int Report(const std::string& message) {
    std::cerr << "vridomat-cli: " << message << '\n';
    return kTrouble;
}

int Main(const std::vector<std::string>& arguments) {
    Options options;
    try {
        options = ParseOptions(arguments);
    } catch (const UsageError& error) {
        std::cerr << "vridomat-cli: " << error.what() << "\n"
                  << "Se 'vridomat-cli --help' för hjälp.\n";
        return kTrouble;
    }
    try {
        if (options.help) {
            return Print(kHelp);
        }
        if (options.version) {
            return Print("vridomat-cli " VRIDOMAT_VERSION "\n");
        }
        return Run(options);
    } catch (const FileError& error) {
        return Report(error.what());
    } catch (const ClosedPipe&) {
        return kDone;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    MakeStandardDescriptorsValid();
    // A closed pipe is reported by write() instead, so that the program can end quietly.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return Report("minnet räcker inte");
    } catch (const std::exception&) {
        return Report("ett oväntat fel stoppade körningen");
    }
}
