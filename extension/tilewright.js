// Tilewright's map format for Tiled: "BGD map (*.bgd)". Export As runs
// mapimport on Tiled's own TMX of the map; Open runs tiledump --tiled and
// opens the TMX it writes. Nothing is converted here: each program does its
// own part, and its own message is what Tiled shows when it fails.
//
// The programs are found on PATH, or in the folder that the map's string
// property "tilewright_path" names.

var tilewright = {
    // The program `name`, in the map's folder of programs or on PATH.
    program: function (name, map) {
        var folder = map ? map.property("tilewright_path") : undefined;
        var executable = tiled.platform === "windows" ? name + ".exe" : name;
        if (typeof folder === "string" && folder !== "")
            return FileInfo.joinPaths(folder, executable);
        return executable;
    },

    // Runs a program; "" when it ends with status 0, else what it said on
    // standard error. exec throws for any other status, its message ending
    // in the program's standard error.
    run: function (program, args) {
        var process = new Process();
        try {
            process.exec(program, args);
            return "";
        } catch (error) {
            var message = String(error.message);
            var said = message.split("The standard error output was:\n");
            if (said.length > 1 && said[1].trim() !== "")
                return said[1].trim();
            return message + "\n(Tilewright's programs are found on PATH, or in the folder that the map property "
                + "tilewright_path names)";
        } finally {
            process.close();
        }
    },

    // A name for a file beside `fileName` that no user file has.
    scratchName: function (fileName, suffix) {
        return FileInfo.joinPaths(FileInfo.path(fileName), "." + FileInfo.fileName(fileName) + ".tilewright" + suffix);
    },

    hasTileLayer: function (map, name) {
        for (var i = 0; i < map.layerCount; ++i) {
            var layer = map.layerAt(i);
            if (layer.isTileLayer && layer.name === name)
                return true;
        }
        return false;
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

    removeIfThere: function (fileName) {
        if (File.exists(fileName))
            File.remove(fileName);
    }
};

var bgdFormat = {
    name: "BGD map (*.bgd)",
    extension: "bgd",

    write: function (map, fileName) {
        var tmx = tilewright.scratchName(fileName, ".tmx");
        var written = tiled.mapFormat("tmx").write(map, tmx);
        if (written) {
            tilewright.removeIfThere(tmx);
            return written;
        }
        var args = ["-q"].concat(tilewright.importOptions(map), ["-o", fileName, "--", tmx]);
        var failure = tilewright.run(tilewright.program("mapimport", map), args);
        tilewright.removeIfThere(tmx);
        return failure === "" ? undefined : failure;
    },

    // The map as tiledump --tiled writes it, with the numbered tilesets it
    // makes beside the BGD file (NAME.bgd-cells.tsx and .png, and for ATTR
    // values NAME.bgd-attr.tsx), which the opened map goes on using.
    read: function (fileName) {
        var tmx = FileInfo.joinPaths(FileInfo.path(fileName), FileInfo.fileName(fileName) + ".tmx");
        if (File.exists(tmx))
            throw new Error(tmx + " is there already: opening " + fileName + " would replace it");
        var failure = tilewright.run(tilewright.program("tiledump"), ["--tiled", "-o", tmx, "--", fileName]);
        if (failure !== "")
            throw new Error(failure);
        var map = tiled.mapFormat("tmx").read(tmx);
        tilewright.removeIfThere(tmx);
        return map;
    }
};

tiled.registerMapFormat("bgd", bgdFormat);
