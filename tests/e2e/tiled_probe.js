// A test's look into the Tilewright extension, loaded beside it by Tiled:
// headless Tiled has no Issues view and prints nothing of a failed export,
// so the map format "tilewright-probe" writes, as JSON, the findings that
// the extension's check shows as issues, and what its Export says.
tiled.registerMapFormat("tilewright-probe", {
    name: "Tilewright probe (*.probe)",
    extension: "probe",
    write: function (map, fileName) {
        var report = tilewright.check(map);
        var exported = bgdFormat.write(map, fileName + ".bgd");
        var file = new TextFile(fileName, TextFile.WriteOnly);
        file.write(JSON.stringify({
            findings: report.findings,
            exported: exported === undefined ? "" : exported,
            // The action registered, the whole extension run as Tiled loaded
            // it; its tool tip is where Tiled 1.8 shows the shortcut taken.
            action: typeof checkForBgd === "object" ? checkForBgd.text : null,
            tip: typeof checkForBgd === "object" ? checkForBgd.toolTip : null
        }));
        file.commit();
        return undefined;
    }
});
