// Tilewright's map format for Tiled: "BGD map (*.bgd)", and the action
// "Check for BGD" (Map menu). Export As and the check run mapimport on
// Tiled's own TMX of the map and show each finding of its report in Tiled's
// Issues view; Open runs tiledump --tiled and opens the TMX it writes.
// Nothing is converted here: each program does its own part, and the rules
// are mapimport's alone.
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

    // Runs mapimport with --report json: its report (version, status,
    // findings) as it printed it, or one of a failure where it could not be
    // run or printed none.
    runReported: function (args) {
        var process = new Process();
        try {
            var status = process.exec(tilewright.program("mapimport"), ["--report", "json"].concat(args), false);
            var printed = String(process.readStdOut());
            var said = String(process.readStdErr()).trim();
            if (status !== -1) {
                try {
                    return JSON.parse(printed);
                } catch (error) {
                    // no report: the message on standard error is told instead
                }
            }
            var why = status === -1 ? tilewright.cannotRun("mapimport") : said !== "" ? said
                : "mapimport ended with status " + status;
            return { status: status === 0 ? 2 : status, findings: [{ severity: "error", kind: "failed", message: why }] };
        } finally {
            process.close();
        }
    },

    cannotRun: function (name) {
        return "cannot run " + tilewright.program(name) + " (Tilewright's programs are taken from the folder "
            + "TILEWRIGHT_BIN names, the bin folder beside this extension's install, or PATH)";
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
                return tilewright.cannotRun(name);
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

    // The first layer, in a group or not, that `wanted` takes, or null.
    findLayer: function (parent, wanted) {
        for (var i = 0; i < parent.layerCount; ++i) {
            var layer = parent.layerAt(i);
            var found = wanted(layer) ? layer : layer.isGroupLayer ? tilewright.findLayer(layer, wanted) : null;
            if (found !== null)
                return found;
        }
        return null;
    },

    // Whether the map has an object layer, in a group or not.
    hasObjectLayer: function (map) {
        return tilewright.findLayer(map, function (layer) { return layer.isObjectLayer; }) !== null;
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

    // Whether Export writes NAME.objects: the map property
    // tilewright_objects where it is set, else where the map has an object
    // layer.
    writesObjects: function (map) {
        var chosen = map.property("tilewright_objects");
        return typeof chosen === "boolean" ? chosen : tilewright.hasObjectLayer(map);
    },

    // What mapimport's report says of Tiled's TMX of `map` written to
    // `tmx`, made into `bgd` (and its objects file, where Export writes
    // one): the report, each finding's text told of the map by its own
    // name, not the scratch file's, and of each output by `shown` (its
    // scratch name to the name it is moved to).
    importReported: function (map, tmx, bgd, objects, shown) {
        var written = tiled.mapFormat("tmx").write(map, tmx);
        if (written)
            return { status: 2, findings: [{ severity: "error", kind: "failed", message: written }] };
        var objectArgs = objects === "" ? [] : ["--objects", objects];
        var report = tilewright.runReported(["-q"].concat(tilewright.importOptions(map), objectArgs,
            ["-o", bgd, "--", tmx]));
        var own = map.fileName !== "" ? map.fileName : "the map";
        for (var i = 0; i < report.findings.length; ++i) {
            var message = String(report.findings[i].message).split(tmx).join(own);
            for (var scratch in shown || {})
                message = message.split(scratch).join(shown[scratch]);
            report.findings[i].message = message;
        }
        return report;
    },

    // Tiled's TMX of a map is written beside the map itself, so that what
    // it names relative to its folder (the cell list a map property names,
    // templates, file properties) is read as a run on the map reads it,
    // wherever the BGD file goes; beside the output for a map not saved.
    scratchMapName: function (map, output) {
        return tilewright.scratchName(map.fileName !== "" ? map.fileName : output, ".tmx");
    },

    // Puts a finished scratch output in place of `fileName`: a link there is
    // replaced, never written through. "" or the reason it failed.
    putInPlace: function (scratch, fileName) {
        try {
            File.move(scratch, fileName, true);
            return "";
        } catch (error) {
            return String(error.message);
        }
    },

    // The layer of a group path ("world/ground"), or null.
    layerAtPath: function (parent, path) {
        var head = path.split("/")[0];
        var rest = path.substring(head.length + 1);
        for (var i = 0; i < parent.layerCount; ++i) {
            var layer = parent.layerAt(i);
            if (layer.name !== head)
                continue;
            if (rest === "" && path.indexOf("/") < 0)
                return layer;
            if (layer.isGroupLayer) {
                var found = tilewright.layerAtPath(layer, rest);
                if (found !== null)
                    return found;
            }
        }
        return null;
    },

    // The first layer of that name, in a group or not, or null: where a
    // finding names a layer by its name alone.
    layerNamed: function (map, name) {
        return tilewright.findLayer(map, function (layer) { return layer.name === name; });
    },

    objectWithId: function (map, id) {
        var withId = function (object) { return object.id === id; };
        var layer = tilewright.findLayer(map, function (layer) {
            return layer.isObjectLayer && layer.objects.some(withId);
        });
        return layer !== null ? layer.objects.filter(withId)[0] : null;
    },

    // What activating a finding in the Issues view does: the map it is of
    // shown, its layer (or object) selected, the view moved to its tile.
    goTo: function (fileName, finding) {
        return function () {
            var map = fileName !== "" ? tiled.open(fileName) : tiled.activeAsset;
            if (!map || !map.isTileMap)
                return;
            var layer = finding.layer === undefined ? null
                : tilewright.layerAtPath(map, finding.layer) || tilewright.layerNamed(map, finding.layer);
            if (layer !== null) {
                map.currentLayer = layer;
                map.selectedLayers = [layer];
            }
            var object = finding.object !== undefined ? tilewright.objectWithId(map, finding.object) : null;
            if (object !== null)
                map.selectedObjects = [object];
            var view = tiled.mapEditor.currentMapView;
            if (!view)
                return;
            if (finding.x !== undefined) {
                var at = map.tileToScreen(finding.x + 0.5, finding.y + 0.5);
                view.centerOn(at.x, at.y);
            } else if (object !== null) {
                var place = map.pixelToScreen(object.x, object.y);
                view.centerOn(place.x, place.y);
            }
        };
    },

    // Each finding of a report an issue of Tiled's Issues view.
    tellFindings: function (map, report) {
        for (var i = 0; i < report.findings.length; ++i) {
            var finding = report.findings[i];
            var activated = tilewright.goTo(map.fileName, finding);
            if (finding.severity === "warning")
                tiled.warn("BGD: " + finding.message, activated);
            else
                tiled.error("BGD: " + finding.message, activated);
        }
    },

    // The first error of a report, else its first finding: what a refused
    // Export says.
    firstEntry: function (report) {
        var errors = report.findings.filter(function (finding) { return finding.severity !== "warning"; });
        var first = errors.length > 0 ? errors[0] : report.findings[0];
        return first !== undefined ? first.message : "mapimport ended with status " + report.status;
    },

    // The map checked as Export would make it, into scratch files beside
    // it that are removed after: its report.
    check: function (map) {
        var tmx = tilewright.scratchName(map.fileName, ".tmx");
        var bgd = tilewright.scratchName(map.fileName, ".bgd");
        var objects = tilewright.writesObjects(map) ? tilewright.scratchName(map.fileName, ".objects") : "";
        try {
            return tilewright.importReported(map, tmx, bgd, objects);
        } finally {
            tilewright.removeScratch(tmx);
            tilewright.removeScratch(bgd);
            if (objects !== "")
                tilewright.removeScratch(objects);
        }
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

    // Checked as it is written: each finding in the Issues view, and a
    // refused map written nowhere, with the first of them.
    // The outputs are made under fresh names beside them and moved in
    // place once both are made, so that none is written through a link.
    write: function (map, fileName) {
        var tmx = tilewright.scratchMapName(map, fileName);
        var bgd = tilewright.scratchName(fileName, ".bgd");
        var objectsName = tilewright.writesObjects(map) ? tilewright.objectsName(fileName) : "";
        var objects = objectsName !== "" ? tilewright.scratchName(objectsName, ".objects") : "";
        try {
            var shown = {};
            shown[bgd] = fileName;
            if (objects !== "")
                shown[objects] = objectsName;
            var report = tilewright.importReported(map, tmx, bgd, objects, shown);
            tilewright.tellFindings(map, report);
            if (report.status !== 0)
                return tilewright.firstEntry(report);
            var failed = tilewright.putInPlace(bgd, fileName);
            if (failed === "" && objects !== "")
                failed = tilewright.putInPlace(objects, objectsName);
            return failed === "" ? undefined : failed;
        } finally {
            tilewright.removeScratch(tmx);
            tilewright.removeScratch(bgd);
            if (objects !== "")
                tilewright.removeScratch(objects);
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

var checkForBgd = tiled.registerAction("TilewrightCheckForBgd", function () {
    var map = tiled.activeAsset;
    if (!map || !map.isTileMap)
        return;
    if (map.fileName === "") {
        tiled.error("BGD: save the map first: it is checked as a file beside it", function () {});
        return;
    }
    var report = tilewright.check(map);
    tilewright.tellFindings(map, report);
    if (report.findings.length === 0)
        tiled.log("BGD: " + map.fileName + " makes a BGD file as it is");
});
checkForBgd.text = "Check for BGD";
checkForBgd.shortcut = "Ctrl+Shift+B";

// Tiled run without its window (an export from the command line) has no
// menus to extend.
if (tiled.menus.indexOf("Map") >= 0)
    tiled.extendMenu("Map", [{ separator: true }, { action: "TilewrightCheckForBgd" }]);
