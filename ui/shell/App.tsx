import { useEffect, useState } from "react";
import { invoke, isDesktopShell } from "../host";
import { brandMarkImage } from "./images";

function FatalErrorShell({ message }: { message: string }) {
  return (
    <div className="app-shell error-shell">
      <h1>Papyra</h1>
      <p>{message}</p>
      <p className="hint">若权限或数据库报错，请完全退出后重新运行</p>
    </div>
  );
}

function StartScreen() {
  const [version, setVersion] = useState("");

  useEffect(() => {
    let active = true;
    invoke<string>("plugin:app|version").then(
      (text) => {
        if (active) setVersion(text);
      },
      () => {
        // Without a version the screen still works; the text stays empty.
      },
    );
    return () => {
      active = false;
    };
  }, []);

  return (
    <div className="app-shell start-screen">
      <img className="start-mark" src={brandMarkImage} alt="" width={96} height={96} />
      <h1 className="start-name">纸莎簿</h1>
      <p className="start-version" id="app-version">
        {version}
      </p>
    </div>
  );
}

export function App() {
  if (!isDesktopShell()) {
    return <FatalErrorShell message="启动桌面应用以启用 SQLite 本地持久化。" />;
  }
  return <StartScreen />;
}
