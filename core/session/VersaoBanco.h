#pragma once

// The version of the database this program works with.
inline constexpr double kVersaoPrograma = 2.2;

// Versions are kept with two decimals: they are compared as whole hundredths.
int CentesimosVersao(double versao);

// Checks the stored database version against the program's; reports a database it cannot work with and
// returns false (the program then ends).
bool VerificaVersaoBanco(double nNumVrs);
