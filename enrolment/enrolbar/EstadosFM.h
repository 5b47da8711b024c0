#pragma once

#include <array>

// The enrolment bar's button states, one character per button in the order PESQUISAR ALUNO, FI, TURMA, TPM,
// HE, OUTRO CURSO, PRÉ-MATRICULAR, FF, MATRICULAR, LIMPAR, ALTERAR VALIDADE, CANCELAR PRÉ MATRÍCULA,
// IMPRIMIR FM, OPERAR PACOTE: '1' on, '0' off, '-' unchanged.
namespace EstadosFM {

inline constexpr const char* S1 = "11111111110011";   // shown with a handed-over choice
inline constexpr const char* S2 = "11000000010000";   // no student; cleared with a period
inline constexpr const char* S3 = "00000000000000";   // no period on a regular course
inline constexpr const char* S4 = "11101000010000";   // loaded, no enrolment
inline constexpr const char* S5 = "11101101010011";   // loaded, first enrolment not "PM"
inline constexpr const char* S6 = "11101101111111";   // loaded, first enrolment "PM"
inline constexpr const char* S7 = "11111111110011";   // a choice not written
inline constexpr const char* S8 = "11111101010011";   // a written choice not "PM"
inline constexpr const char* S9 = "11111101111111";   // a written "PM" choice
inline constexpr const char* S10 = "11111111110011";  // a new level or class chosen
inline constexpr const char* S11 = "11111101010011";  // enrolled by the step
inline constexpr const char* S12 = "11111101011111";  // pre-enrolled by the step
inline constexpr const char* S13 = "1110100-01----";  // period or course changed, student, no line
inline constexpr const char* S14 = "1111110-01----";  // the same, with lines
inline constexpr const char* S15 = "11000000010000";  // period or course changed, no student

// The fifteen arguments of TFrmFM::HabilitaBotoes, the reserved eleventh left unchanged.
inline std::array<int, 15> Estado(const char* padrao)
{
    std::array<int, 15> r{};
    for (int i = 0, j = 0; i < 15; ++i) {
        if (i == 10) {
            r[i] = 2;
            continue;
        }
        const char c = padrao[j++];
        r[i] = c == '1' ? 1 : c == '0' ? 0 : 2;
    }
    return r;
}

}  // namespace EstadosFM
