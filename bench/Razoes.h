#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

// The console report of a bench that also prints, for each "X/<medido>", its time divided by "X/<base>", or the
// ratio of two named benchmarks.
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
    void imprimeRazoes() const
    {
        for (const auto& [nome, tempo] : tempos_) {
            const auto barra = nome.find(medido_);
            if (barra == std::string::npos)
                continue;
            const auto base = tempos_.find(nome.substr(0, barra) + base_);
            if (base != tempos_.end())
                std::printf("razão %-14s %.2f\n", nome.substr(0, barra).c_str(), tempo / base->second);
        }
    }

    void imprime(const std::string& a, const std::string& b) const
    {
        if (tempos_.count(a) && tempos_.count(b))
            std::printf("%-40s / %-40s %8.2f\n", a.c_str(), b.c_str(), tempos_.at(a) / tempos_.at(b));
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
