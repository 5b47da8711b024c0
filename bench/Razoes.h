#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

// A ratio's goal: at most `limite`, or below it when `abaixo`.
struct Meta {
    double limite;
    bool abaixo = false;
    bool excedida(double razao) const { return abaixo ? razao >= limite : razao > limite; }
};

// One line per ratio, in the form bench/run_all.sh reads: "razão <pair> <ratio> meta ≤ <goal>[ acima da meta]".
inline void imprimeRazao(const std::string& par, double razao, Meta meta)
{
    std::printf("razão %-58s %8.2f  meta %s %.2f%s\n", par.c_str(), razao, meta.abaixo ? "<" : "≤", meta.limite,
                meta.excedida(razao) ? "  acima da meta" : "");
}

// The console report of a bench that also prints, for each "X/<medido>", its time divided by "X/<base>", or the
// ratio of two named benchmarks, each beside its goal.
class Razoes : public benchmark::ConsoleReporter {
public:
    Razoes() = default;
    Razoes(std::string medido, std::string base) : medido_("/" + std::move(medido)), base_("/" + std::move(base)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                tempos_[semSufixo(r.benchmark_name())] = r.GetAdjustedRealTime();
    }
    void imprimeRazoes(Meta meta) const
    {
        for (const auto& [nome, tempo] : tempos_) {
            const auto barra = nome.find(medido_);
            if (barra == std::string::npos)
                continue;
            const auto base = tempos_.find(nome.substr(0, barra) + base_);
            if (base != tempos_.end())
                imprimeRazao(nome.substr(0, barra), tempo / base->second, meta);
        }
    }

    void imprime(const std::string& a, const std::string& b, Meta meta) const
    {
        if (tempos_.count(a) && tempos_.count(b))
            imprimeRazao(a + " ÷ " + b, tempos_.at(a) / tempos_.at(b), meta);
    }

private:
    // A benchmark sized by wall-clock time is reported as "X/real_time_median"; ratios name it "X_median".
    static std::string semSufixo(std::string nome)
    {
        const std::string sufixo = "/real_time";
        if (const auto p = nome.find(sufixo); p != std::string::npos)
            nome.erase(p, sufixo.size());
        return nome;
    }

    std::string medido_;
    std::string base_;
    std::map<std::string, double> tempos_;
};
