#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

// The console report of a bench that also prints, for each "X/<medido>", its time divided by "X/<base>".
class Razoes : public benchmark::ConsoleReporter {
public:
    Razoes(std::string medido, std::string base) : medido_("/" + std::move(medido)), base_("/" + std::move(base)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                tempos_[r.benchmark_name()] = r.GetAdjustedRealTime();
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

private:
    std::string medido_;
    std::string base_;
    std::map<std::string, double> tempos_;
};
