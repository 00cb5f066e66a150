// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli --help: what the tool does, its options as the option table has them, its
// encodings and exit statuses.
#include "Help.h"

#include "OptionTable.h"

namespace vridomat::cli {

namespace {

// Joins a fixed introduction, an entry for each row of the option table and a fixed closing text
// into one string. The entries are laid out anew from the table on each call, while the two
// literals are written by hand and must be kept in step with the program. Here that includes the
// example --gis, which holds as long as no option but --gissa has a long name beginning so.
constexpr std::string_view kIntro = R"(Användning: vridomat-cli [FLAGGA ...] [FIL ...]
Flyttar varje tecken vars kod i Windows-1252 är över 32 ett antal steg genom
kodområdet (modulo 256), som Vridomats fönster gör. Styrtecken, radbrytningar,
tabbar och mellanslag står kvar. Med det motsatta steget kommer texten tillbaka,
utom de tecken som flyttningen förde ned till 32 eller lägre.

Filerna läses i tur och ordning; utan fil, eller för -, läses standard in.
Resultatet skrivs till standard ut. En lång flagga får förkortas så länge den
inte kan vara en annan (--gis för --gissa).

)";

// The option names in this text are plain words, not taken from the table, so renaming an option
// there leaves them as they were.
constexpr std::string_view kOutro =
    R"(Kodning: utan --rå läses och skrivs UTF-8. Tecknen flyttas via Windows-1252
precis som i fönstret; tecken som Windows-1252 saknar (kyrilliska, emoji, ...)
står kvar oflyttade på sin plats. Ogiltig UTF-8 är ett fel som anger fil och
byte; det som kom före är skrivet, som med iconv, och med -o lämnas FIL
orörd. En text i UTF-16 eller UTF-32 sägs vara det, med iconv-kommandot som
gör om den.
Rapporterna från --alla, --gissa och --kontroll skrivs alltid som UTF-8, med
styrtecken som synliga symboler; så visas även en flyttad text på en terminal,
medan en fil eller ett rör får tecknen som de är. En fil som standard ut redan
skriver till läses inte ('indatafilen är utdatafilen'). En fil som inte kan
läsas sägs, och de andra läses ändå; med -o sägs alla, och FIL lämnas orörd.

Slutstatus:
  0  klart (för --kontroll: inga tecken förs ned till 32 eller lägre)
  1  --kontroll: några tecken förs ned till 32 eller lägre; --återställ:
     texten har styrtecken som kan vara sådana tecken, som inte kom tillbaka,
     eller är bara bokstäver i ett skiftläge, som kan ha varit det andra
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

// The help of an option stands in this column, after its names.
constexpr std::size_t kHelpColumn = 22;

} // namespace

// The introduction ends in a blank line and the closing text in a line break, so the result needs
// nothing added at either end.
std::string HelpText() {
    std::string text(kIntro);
    for (const OptionInfo& option : OptionTable()) {
        // "  -s, --steg=STEG, --step=STEG": an option without a short name stands under the
        // long names of the others.
        std::string names = "  ";
        // Four spaces take the same room as "-s, ", so the long names start after six columns
        // either way. The short name is shown without its value.
        names.append(option.shortName).append(option.shortName.empty() ? "    " : ", ");
        const char* separator = "";
        for (const std::string_view name : option.longNames) {
            // The array has three slots whatever the option; an unused one is empty and must add
            // neither a comma nor a lone "=STEG".
            if (!name.empty()) {
                names.append(separator).append(name);
                if (!option.value.empty()) {
                    names.append("=").append(option.value);
                }
                separator = ", ";
            }
        }
        text += names;
        // The help goes beside the names where they leave room, under them where not.
        std::size_t width = 0;
        // Columns are counted, not bytes: a UTF-8 continuation byte (10xxxxxx) adds nothing, so
        // "--hjälp" counts 7 though it is 8 bytes long.
        for (const unsigned char c : names) {
            width += (c & 0xC0) != 0x80 ? 1 : 0;
        }
        // At least two spaces must part names and help. "--alla, --all" ends at column 19 and gets
        // 3 spaces; "--gissa, --guess" ends at 22 and sends its help to the next line. The test
        // also keeps the unsigned subtraction from wrapping.
        if (width + 2 <= kHelpColumn) {
            text.append(kHelpColumn - width, ' ');
        } else {
            text += '\n';
            text.append(kHelpColumn, ' ');
        }
        // Help lines of at most 56 characters after 22 columns of indent stay within 78.
        for (const char c : option.help) {
            text += c;
            if (c == '\n') {
                text.append(kHelpColumn, ' ');
            }
        }
        text += '\n';
    }
    text += '\n';
    text += kOutro;
    return text;
}

} // namespace vridomat::cli
