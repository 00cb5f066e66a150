#include "Commands.h"
#include "Files.h"
#include "Options.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSuccess = 0;
constexpr int kInputError = 1;
constexpr int kUsageError = 2;

constexpr const char* kHelp = R"(Användning: vridomat-cli [FLAGGA ...] [FIL ...]
Flyttar varje tecken vars kod i Windows-1252 är över 32 ett antal steg genom
kodområdet (modulo 256), som Vridomats fönster gör. Styrtecken, radbrytningar,
tabbar och mellanslag står kvar. Med det motsatta steget kommer texten tillbaka,
utom de tecken som flyttningen förde ned till 32 eller lägre.

Filerna läses i tur och ordning; utan fil, eller för -, läses standard in.
Resultatet skrivs till standard ut.

  -s, --steg=STEG     antal steg, ett 32-bitars heltal (standard 1)
  -o, --utdata=FIL    skriv till FIL i stället för standard ut; filen skrivs
                      klart under ett tillfälligt namn och byter namn först
                      på slutet, så en misslyckad körning lämnar den orörd.
                      FIL får vara en av indatafilerna.
      --rå, --raw     flytta råa byte (för Windows-1252-filer och binära
                      filer) i stället för UTF-8-tecken
      --alla          visa indatas första 200 tecken, som en rad, flyttade
                      med varje steg från -10 till 10, en rad per steg
      --gissa         gissa vilket steg från -10 till 10 som gör texten till
                      svensk eller engelsk prosa; visar de tre bästa
      --kontroll      räkna de tecken som steget för ned till 32 eller lägre
                      (dem kan det motsatta steget inte återställa) och visa
                      var de första står (fil:rad:kolumn)
  -h, --help          visa den här hjälpen
      --version       visa versionen

Kodning: utan --rå läses och skrivs UTF-8. Tecknen flyttas via Windows-1252
precis som i fönstret; tecken som Windows-1252 saknar (kyrilliska, emoji, ...)
står kvar oflyttade på sin plats. Ogiltig UTF-8 är ett fel som anger fil och
byte; för den filen skrivs då ingenting. Rapporterna från --alla, --gissa och
--kontroll skrivs alltid som UTF-8, med styrtecken som synliga symboler.

Slutstatus:
  0  klart (för --kontroll: inga tecken förs ned till 32 eller lägre)
  1  fel i indata eller en fil (för --kontroll: några tecken förs ned)
  2  felaktig användning
Om den som läser standard ut slutar läsa (som i 'vridomat-cli | head -1')
avslutas programmet tyst med status 0.

Exempel:
  vridomat-cli -s 3 brev.txt > brev-vriden.txt
  vridomat-cli -s -3 -o brev.txt brev-vriden.txt
  vridomat-cli --gissa hemligt.txt
)";

int Run(const vridomat::cli::Options& options) {
    using namespace vridomat::cli;
    OutputFile out(options.output);
    int status = kSuccess;
    switch (options.mode) {
    case Mode::Shift:
        status = ShiftInputs(options, out);
        break;
    case Mode::AllSteps:
        status = ShowAllSteps(options, out);
        break;
    case Mode::Guess:
        status = GuessStep(options, out);
        break;
    case Mode::Check:
        status = CheckStep(options, out);
        break;
    }
    out.Commit();
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace vridomat::cli;
    // A closed pipe is reported by write() instead, so that the program can end quietly.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "vridomat-cli: " << error.what() << "\n"
                  << "Se 'vridomat-cli --help' för hjälp.\n";
        return kUsageError;
    }
    if (options.help) {
        std::cout << kHelp;
        return kSuccess;
    }
    if (options.version) {
        std::cout << "vridomat-cli " VRIDOMAT_VERSION "\n";
        return kSuccess;
    }
    try {
        return Run(options);
    } catch (const FileError& error) {
        std::cerr << "vridomat-cli: " << error.what() << '\n';
        return kInputError;
    } catch (const ClosedPipe&) {
        return kSuccess;
    } catch (const std::bad_alloc&) {
        std::cerr << "vridomat-cli: minnet räcker inte\n";
        return kInputError;
    }
}
