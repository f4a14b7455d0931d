#pragma once
// Readers of the NODC station formats that the domain imports read: SD2
// 80-column records, World Ocean Atlas 1994 station files and the native
// ASCII records of the World Ocean Database (editions WOD98 and WOD01).
#include <cstdio>

namespace qel {

class CollectionImport;
class RStation;
struct StationHeader;

// --- NODC SD2 -----------------------------------------------------------------
// Reads the field of record (columns from 1) into value with decimals implied
// by the digit in decimalsColumn (0: none, default decimals); -9 is missing.
// A value read that is not missing is scaled and counted.
void readFixedField(const char* record, int firstColumn, int width, int decimalsColumn, int defaultDecimals,
                    float* value, int* counter);
// The next station: bytes read (> 0), 0 at the end, -2 when a master or
// second record does not carry its record type in column 80.
int readSd2Station(std::FILE* in, CollectionImport& run, RStation& station);

// --- WOA94 ------------------------------------------------------------------------
// The next station: an estimate of the bytes read (> 0), 0 at the end.
int readWoa94Station(std::FILE* in, CollectionImport& run, RStation& station);

// --- World Ocean Database -----------------------------------------------------------
// Result of readWodStation for a record of another edition of the format.
inline constexpr int kWodOtherEdition = -4;
// Whether a record beginning with this character is of an edition the
// reader knows: WOD98 (a digit) or WOD01 ('A').
inline bool isKnownWodEditionMark(int c) { return c == 'A' || (c >= '0' && c <= '9'); }

// Kinds of numeric fields: counted integer, counted real, fixed-width integer.
enum WodFieldKind { kWodCounted = 0, kWodReal = 1, kWodFixed = 2 };

// Reads one numeric field (width given for kWodFixed, returned otherwise);
// an absent field gives missing with width and precision 0. 1 when the end
// of the file comes before the field, else 0.
int readWodNumberField(std::FILE* in, int kind, int* width, int* significant, int* precision, int* value,
                       int missing);
// Reads width characters (after their length digit when lengthFirst) into
// text, not terminated. 1 at the end of the file, else 0.
int readWodTextField(std::FILE* in, int lengthFirst, int* width, char* text);
// The next cast: its byte count (> 0), 0 at the end or when the cast cannot
// be taken, kWodOtherEdition for a record of an edition this reader does
// not know (nothing of it is read beyond its first character).
int readWodStation(std::FILE* in, CollectionImport& run, RStation& station);

}  // namespace qel
