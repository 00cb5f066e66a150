// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli's options and what --help says of each.
#include "OptionTable.h"

namespace vridomat::cli {

namespace {

// Holds one constant row per option, which OptionTable() lends out to the parser, the help text
// and the documentation generator. They walk the rows in this order, so it is also the order of
// the help. The first long name may not be empty, since the parser writes a shortened flag out
// with it: "--gis" becomes "--gissa". An empty value means the option takes none, and "--alla=3"
// is then refused. A new long name can make a beginning ambiguous that worked before, as "--r"
// already is between --rå and --restore.
constexpr OptionInfo kOptions[] = {
    {Flag::Step,
     "-s",
     {"--steg", "", "--step"},
     "STEG",
     "antal steg, ett 32-bitars heltal, decimalt eller\n"
     "hexadecimalt med $, x eller 0x (standard 1)"},
    {Flag::Output,
     "-o",
     {"--utdata", "", "--output"},
     "FIL",
     "skriv till FIL i stället för standard ut, som skalets >\n"
     "men helt eller inte alls: den nya texten skrivs klart\n"
     "bredvid och tar filens plats först på slutet, med\n"
     "samma ägare, grupp och rättigheter. En körning som\n"
     "misslyckas eller avbryts lämnar den gamla filen orörd.\n"
     "FIL får vara en av indatafilerna. En symbolisk länk\n"
     "följs; en enhet eller ett rör skrivs direkt; -o -\n"
     "är standard ut."},
    {Flag::Raw,
     "",
     {"--rå", "--ra", "--raw"},
     "",
     "flytta råa byte (för Windows-1252-filer och binära\n"
     "filer) i stället för UTF-8-tecken"},
    {Flag::AllSteps,
     "",
     {"--alla", "", "--all"},
     "",
     "visa indatas första 200 tecken, som en rad, flyttade\n"
     "med varje steg från -10 till 10, en rad per steg"},
    {Flag::Guess,
     "",
     {"--gissa", "", "--guess"},
     "",
     "gissa vilket steg som gör texten till svensk eller\n"
     "engelsk prosa: prövar alla 256 och visar de tre bästa\n"
     "som steg från -128 till 127 att ge till -s, var och\n"
     "ett med textens första rad under det, med \"Osäkert\"\n"
     "när det bästa inte ligger klart före alla andra\n"
     "tillsammans, eller före att läsa texten som tal. Med\n"
     "flera filer gissas var och en för sig"},
    {Flag::Restore,
     "",
     {"--återställ", "--aterstall", "--restore"},
     "",
     "med --gissa: skriv texten flyttad tillbaka med det\n"
     "bästa steget i stället, medan den läses, och säg\n"
     "steget på standard fel. Är gissningen osäker skrivs\n"
     "ingenting (status 3): välj då steget själv med -s"},
    {Flag::Brief,
     "",
     {"--kort", "", "--brief"},
     "",
     "med --gissa: skriv bara det bästa steget, för skript"},
    {Flag::Check,
     "",
     {"--kontroll", "", "--check"},
     "",
     "räkna de tecken som steget för ned till 32 eller lägre\n"
     "(dem kan det motsatta steget inte återställa) och visa\n"
     "var de första står (fil:rad:kolumn)"},
    {Flag::Help, "-h", {"--hjälp", "--hjalp", "--help"}, "", "visa den här hjälpen"},
    {Flag::Version, "", {"--version", "", ""}, "", "visa versionen"},
};

} // namespace

// The rows have static storage, so a caller may keep a pointer to one after the call, as the
// parser does.
std::span<const OptionInfo> OptionTable() {
    // The span views the array itself and takes its length from it. The man page generator
    // compares row addresses from separate calls, which a copy made here would break.
    return kOptions;
}

} // namespace vridomat::cli
