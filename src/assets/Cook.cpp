#include "assets/Cook.hpp"

#include <fstream>

#include "assets/AssetLibrary.hpp"

namespace assets {

namespace {

bool writeFile(const fs::path& p, const std::string& data) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    o << data;
    return bool(o.flush());
}

bool hasSpace(const std::string& s) { return s.find_first_of(" \t\r\n") != std::string::npos; }

} // namespace

bool cookAssets(const std::vector<CookRoot>& roots, const fs::path& out, Problems& problems, CookReport* report, bool rsvgCheck) {
    std::error_code ec;
    fs::remove(out / kIndexFile, ec);

    AssetSet all;
    struct ClipOut {
        fs::path src, rel;
    };
    std::vector<ClipOut> clipOut;
    for (const auto& root : roots) {
        if (!fs::is_directory(root.dir, ec)) {
            problems.add({root.dir.string(), 0}, "", "", "the asset source folder does not exist");
            continue;
        }
        AssetSet set;
        readSourceRoot(root.dir, set, problems);
        for (auto& f : set.clipFiles) {
            fs::path rel = fs::relative(f, root.dir / "clips");
            if (hasSpace(rel.generic_string())) problems.add({f.string(), 0}, "", "", "clip file names may not contain spaces");
            clipOut.push_back({f, root.family.empty() ? fs::path("clips") / rel : fs::path("clips") / "gen" / root.family / rel});
        }
        for (auto& c : set.clips) all.clips.push_back(std::move(c));
        for (auto& p : set.pictures) {
            if (rsvgCheck) {
                std::string why = rsvgParseError(p.cooked);
                if (!why.empty()) {
                    problems.add(p.pos, pictureSubject(p.name), "", "librsvg cannot read it: " + why);
                    all.damagedPictures.push_back(p.name);
                    continue;
                }
            }
            all.pictures.push_back(std::move(p));
        }
        for (auto& d : set.damagedPictures) all.damagedPictures.push_back(d);
    }
    checkAssetSet(all, problems);
    if (!problems.empty()) return false;

    // Stale files of an earlier cook must not linger.
    fs::remove_all(out / "clips", ec);
    fs::remove_all(out / "pictures", ec);
    std::string index = std::string(kIndexHeader) + "\n# written by the asset cook step; do not edit\n";
    for (auto& c : clipOut) {
        fs::create_directories((out / c.rel).parent_path(), ec);
        fs::copy_file(c.src, out / c.rel, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            problems.add({(out / c.rel).string(), 0}, "", "", "cannot write: " + ec.message());
            return false;
        }
        index += "clips " + c.rel.generic_string() + "\n";
    }
    char buf[200];
    for (auto& p : all.pictures) {
        std::string rel = "pictures/" + p.name + ".svg";
        if (!writeFile(out / rel, p.cooked)) {
            problems.add({(out / rel).string(), 0}, "", "", "cannot write");
            return false;
        }
        std::snprintf(buf, sizeof buf, " %.10g %.10g %.10g %.10g\n", p.info.width, p.info.height, p.info.originX, p.info.originY);
        index += "picture " + p.name + " " + rel + buf;
    }
    // The index goes last and whole: its presence means the folder is complete.
    fs::path tmp = out / (std::string(kIndexFile) + ".tmp");
    if (!writeFile(tmp, index)) {
        problems.add({tmp.string(), 0}, "", "", "cannot write the index");
        return false;
    }
    fs::rename(tmp, out / kIndexFile, ec);
    if (ec) {
        problems.add({(out / kIndexFile).string(), 0}, "", "", "cannot write the index: " + ec.message());
        return false;
    }
    if (report) {
        report->clips = all.clips.size();
        report->pictures = all.pictures.size();
    }
    return true;
}

} // namespace assets
