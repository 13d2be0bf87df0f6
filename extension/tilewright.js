// Tilewright's map format for Tiled: "BGD map (*.bgd)". Export As runs
// mapimport on Tiled's own TMX of the map; Open runs tiledump --tiled and
// opens the TMX it writes. Nothing is converted here: each program does its
// own part, and its own message is what Tiled shows when it fails.
//
// A map is data from anyone: nothing it says chooses a program or where a
// file is written. The programs come from the folder the environment
// variable TILEWRIGHT_BIN names, else from the bin folder of the prefix this
// file is installed under (PREFIX/share/tilewright/tiled/), else from PATH.
// Scratch files get a fresh name that nothing in their folder has, not even
// a link, and are removed whatever happens.

var tilewright = {
    executable: function (name) {
        return tiled.platform === "windows" ? name + ".exe" : name;
    },

    // The folder of the programs the user installed, or "" for PATH.
    programFolder: function () {
        var process = new Process();
        var chosen = process.getEnv("TILEWRIGHT_BIN");
        process.close();
        if (chosen !== "")
            return chosen;
        var here = typeof __filename === "string" ? FileInfo.path(__filename) : "";
        var installed = /\/share\/tilewright\/tiled$/;
        if (installed.test(here)) {
            var bin = FileInfo.joinPaths(here.replace(installed, ""), "bin");
            if (File.exists(FileInfo.joinPaths(bin, tilewright.executable("mapimport"))))
                return bin;
        }
        return "";
    },

    program: function (name) {
        var folder = tilewright.folder;
        return folder === "" ? tilewright.executable(name) : FileInfo.joinPaths(folder, tilewright.executable(name));
    },

    // Runs a program; "" when it ends with status 0, else what it said on
    // standard error. `notes` gets what it said on standard error when it
    // succeeded.
    run: function (name, args, notes) {
        var process = new Process();
        try {
            var status = process.exec(tilewright.program(name), args, false);
            var said = String(process.readStdErr()).trim();
            if (status === 0) {
                if (notes !== undefined && said !== "")
                    notes.push(said);
                return "";
            }
            if (status === -1)
                return "cannot run " + tilewright.program(name) + " (Tilewright's programs are taken from the folder "
                    + "TILEWRIGHT_BIN names, the bin folder beside this extension's install, or PATH)";
            return said !== "" ? said : name + " ended with status " + status;
        } finally {
            process.close();
        }
    },

    // A name beside `fileName` that nothing in its folder has: no file, no
    // link (even one that leads nowhere), no folder.
    scratchName: function (fileName, suffix) {
        var folder = FileInfo.path(fileName);
        var everything = File.AllEntries | File.Hidden | File.System | File.NoDotAndDotDot;
        var taken = File.directoryEntries(folder, everything);
        for (;;) {
            var word = "";
            for (var i = 0; i < 4; ++i)
                word += Math.floor(Math.random() * 0x100000000).toString(36);
            var name = "." + FileInfo.fileName(fileName) + "." + word + ".tilewright" + suffix;
            if (taken.indexOf(name) < 0)
                return FileInfo.joinPaths(folder, name);
        }
    },

    hasTileLayer: function (map, name) {
        for (var i = 0; i < map.layerCount; ++i) {
            var layer = map.layerAt(i);
            if (layer.isTileLayer && layer.name === name)
                return true;
        }
        return false;
    },

    // Whether the map has an object layer, in a group or not.
    hasObjectLayer: function (parent) {
        for (var i = 0; i < parent.layerCount; ++i) {
            var layer = parent.layerAt(i);
            if (layer.isObjectLayer || (layer.isGroupLayer && tilewright.hasObjectLayer(layer)))
                return true;
        }
        return false;
    },

    // The objects file beside the BGD file: NAME.objects for NAME.bgd,
    // named after the output the user chose, never after the map.
    objectsName: function (fileName) {
        return fileName.replace(/\.bgd$/i, "") + ".objects";
    },

    // The cells a BGD file is drawn with, and their image: NAME.cel and
    // NAME.png beside NAME.bgd, else the folder's only CEL file and the PNG
    // of its stem (a level set's shared cells); null for none. Named after
    // the file the user opened, never after anything a file says.
    artOf: function (fileName) {
        var stem = fileName.replace(/\.bgd$/i, "");
        if (File.exists(stem + ".cel") && File.exists(stem + ".png"))
            return [stem + ".cel", stem + ".png"];
        var folder = FileInfo.path(fileName);
        var cels = File.directoryEntries(folder, File.Files).filter(function (name) {
            return /\.cel$/i.test(name);
        });
        if (cels.length !== 1)
            return null;
        var cel = FileInfo.joinPaths(folder, cels[0]);
        var png = cel.replace(/\.cel$/i, ".png");
        return File.exists(png) ? [cel, png] : null;
    },

    // mapimport's options beyond those it reads from the map itself: an
    // ATTR layer named "attr", or the property of the map property
    // "attr_property".
    importOptions: function (map) {
        var property = map.property("attr_property");
        if (typeof property === "string" && property !== "")
            return ["--attr-property", property];
        if (map.property("attr_layer") === undefined && tilewright.hasTileLayer(map, "attr"))
            return ["--attr-layer", "attr"];
        return [];
    },

    // Removes a scratch file, if it is there (a broken link too); a file
    // that cannot be removed is told, not thrown over the run's own result.
    removeScratch: function (fileName) {
        try {
            File.remove(fileName);
        } catch (error) {
            tiled.warn(String(error.message));
        }
    }
};

tilewright.folder = tilewright.programFolder();

var bgdFormat = {
    name: "BGD map (*.bgd)",
    extension: "bgd",

    write: function (map, fileName) {
        var tmx = tilewright.scratchName(fileName, ".tmx");
        try {
            var written = tiled.mapFormat("tmx").write(map, tmx);
            if (written)
                return written;
            var objects = tilewright.hasObjectLayer(map) ? ["--objects", tilewright.objectsName(fileName)] : [];
            var args = ["-q"].concat(tilewright.importOptions(map), objects, ["-o", fileName, "--", tmx]);
            var failure = tilewright.run("mapimport", args);
            return failure === "" ? undefined : failure;
        } finally {
            tilewright.removeScratch(tmx);
        }
    },

    // The map as tiledump --tiled writes it, with the numbered tilesets it
    // makes beside the BGD file (NAME.bgd-cells.tsx and .png, and for ATTR
    // values NAME.bgd-attr.tsx), which the opened map goes on using. One
    // that is there already is kept, and the map uses it: a tileset the
    // user pointed at real art stays.
    read: function (fileName) {
        var tmx = tilewright.scratchName(fileName, ".tmx");
        try {
            var notes = [];
            var objects = tilewright.objectsName(fileName);
            var args = ["--tiled", "-o", tmx, "--keep-tilesets", fileName];
            if (File.exists(objects))
                args = args.concat(["--objects", objects]);
            var art = tilewright.artOf(fileName);
            if (art !== null)
                args = args.concat(["--cells", art[0], "--image", art[1]]);
            var failure = tilewright.run("tiledump", args.concat(["--", fileName]), notes);
            if (failure !== "")
                throw new Error(failure);
            for (var i = 0; i < notes.length; ++i)
                tiled.warn(notes[i]);
            return tiled.mapFormat("tmx").read(tmx);
        } finally {
            tilewright.removeScratch(tmx);
        }
    }
};

tiled.registerMapFormat("bgd", bgdFormat);
