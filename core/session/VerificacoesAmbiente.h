#pragma once

// The environment checks of the program's start: the number format before the login, the short-date format
// at the end of the login, the temporary folder when the main window is created. They read and write the
// user's settings store ("International/...", "Environment/TMP").

// Forces "," and "." when the decimal and grouping symbols are equal and warns; false when the user did not
// accept the warning (the program then ends).
bool VerificaSimbolosNumericos();
// Offers to set the recommended short-date format; true when the user was asked.
bool VerificaFormatoData();
// Sets the temporary folder when it is missing, empty or too long; true when it wrote the value.
bool VerificaPastaTemp();
