#pragma once

#include <QString>

// Check digits of the three registration numbers the branch stores: a person's CPF, a company's CNPJ (CGC in
// the program's texts) and a state registration (the Rio de Janeiro rule, used for every state). A number is
// accepted with its punctuation in the usual places or as bare digits.
class TCheckDoc {
public:
    enum TMode { moCPF, moCGC, moInsEst };

    TMode Mode() const { return mode_; }
    // Changing the mode checks the current input again.
    void setMode(TMode mode);
    const QString& Input() const { return input_; }
    // Setting the input runs the check.
    void setInput(const QString& input);
    // The outcome of the last check; false before any.
    bool Result() const { return result_; }

    static bool Valida(TMode mode, const QString& texto);

private:
    TMode mode_ = moCPF;
    QString input_;
    bool result_ = false;
};
